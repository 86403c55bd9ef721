// Query strings of rest/v1 as the server reads them: decoded by the HTTP library, then the
// filters, the select list and the insert columns of every table. Any text gives a result or a
// refusal whose body can be written out.
#include <httplib.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "rest_query.h"
#include "schema.h"

using namespace mercavo::backend;

namespace {

template <class Result>
void check_refusal(const Result& result) {
  if (!result) {
    const auto body =
        result.error().body().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    FUZZ_CHECK(!body.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), size);
  httplib::Params decoded;
  httplib::detail::parse_query_text(query, decoded);
  const QueryParams params(decoded.begin(), decoded.end());
  std::string select;
  for (const auto& [name, value] : params) {
    if (name == "select")
      select = value;
  }
  const nlohmann::json rows = nlohmann::json::array({nlohmann::json::object()});
  for (const auto& table : public_tables()) {
    auto filters = parse_filters(table, params);
    check_refusal(filters);
    if (filters) {
      for (const auto& filter : *filters)
        FUZZ_CHECK(find_column(table, filter.column->name) == filter.column);
    }
    auto projection = resolve_projection(table, select);
    check_refusal(projection);
    auto columns = insert_columns(table, params, rows);
    check_refusal(columns);
    if (columns) {
      for (const auto* column : *columns)
        FUZZ_CHECK(find_column(table, column->name) == column);
    }
  }
  return 0;
}
