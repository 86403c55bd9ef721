/*
 * Adds (table, user_id) pairs to context.refused_inserts through a test-only route and checks a
 * pair against that set. The route writes under the database lock, the same lock callers of
 * insert_refused hold.
 */
#include "test_faults.h"

#include "http_support.h"
#include "schema.h"

namespace mercavo::backend {

void register_fault_routes(httplib::Server& server, BackendContext& context) {
  server.Post("/_dev/refuse-inserts", [&](const httplib::Request& request,
                                          httplib::Response& response) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    // The && chain stops at the first failed check, so body["table"] below is only read once both
    // fields are known to be strings. An unknown table name is refused as well.
    const bool complete = body.is_object() && body.contains("table") && body["table"].is_string() &&
                          body.contains("user_id") && body["user_id"].is_string();
    if (!complete || find_table(body["table"].get<std::string>()) == nullptr) {
      return send_json(response, 400,
                       nlohmann::json{{"message", R"(needs a known "table" and a "user_id")"}});
    }
    auto lock = context.database->lock();
    context.refused_inserts.emplace(body["table"].get<std::string>(),
                                    body["user_id"].get<std::string>());
    // 204 carries no body; the pair takes effect for later requests.
    response.status = 204;
  });
}

bool insert_refused(const BackendContext& context, std::string_view table,
                    const std::optional<std::string>& user_id) {
  // A caller with no user id is never refused.
  return user_id && context.refused_inserts.contains({std::string(table), *user_id});
}

}  // namespace mercavo::backend
