// Request bodies as the backend reads them: refused when nested too deeply, otherwise parsed, and
// every member turned into a column value or a refusal whose message names the value without
// repeating an array or object.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "json_body.h"
#include "row_codec.h"
#include "schema.h"

using namespace mercavo::backend;

namespace {

int depth_of(const nlohmann::json& value) {
  if (!value.is_structured())
    return 0;
  int deepest = 0;
  for (const auto& item : value)
    deepest = std::max(deepest, depth_of(item));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto body = parse_json_body(text);
  if (!body) {
    if (body.error() == JsonBodyError::kTooDeep)
      FUZZ_CHECK(nests_deeper_than(text, kMaxJsonDepth));
    return 0;
  }
  FUZZ_CHECK(depth_of(*body) <= kMaxJsonDepth);
  FUZZ_CHECK(!body->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty());
  if (!body->is_object())
    return 0;
  for (const auto& table : public_tables()) {
    for (const auto& [key, value] : body->items()) {
      const ColumnDef* column = find_column(table, key);
      if (column == nullptr)
        continue;
      auto converted = json_to_column(*column, value);
      if (!converted && value.is_structured()) {
        const std::string message = converted.error().message;
        FUZZ_CHECK(message.find('{') == std::string::npos &&
                   message.find('[') == std::string::npos);
      }
    }
  }
  return 0;
}
