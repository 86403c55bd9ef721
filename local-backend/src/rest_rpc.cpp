/*
 * Lists the businesses a signed-in caller may enter by running one prepared query bound to the
 * caller's id. Each result row becomes an ordered JSON object keyed by fixed names.
 */
#include "rest_store.h"

namespace mercavo::backend {
namespace {

// Profiles first (in creation order), then owned businesses that lack a profile of the caller.
constexpr std::string_view kUserBusinessesSql = R"sql(
SELECT a.id, b.id, a.name, a.role, b.name, b.logo_url
  FROM app_users AS a JOIN businesses AS b ON b.id = a.business_id
 WHERE a.auth_uid = $uid AND a.is_active = 1
UNION ALL
SELECT NULL, b.id, b.owner_name, 'owner', b.name, b.logo_url
  FROM businesses AS b
 WHERE b.owner_id = $uid
   AND NOT EXISTS (SELECT 1 FROM app_users AS a WHERE a.business_id = b.id AND a.auth_uid = $uid)
)sql";

// These are the output keys, in the SELECT's column order. The loop below reads exactly six
// columns by index, so both lists must change together.
constexpr const char* kColumns[] = {"profile_id", "business_id",   "user_name",
                                    "role",       "business_name", "logo_url"};

}  // namespace

Expected<JsonRows, RestError> RestStore::user_businesses(const UserId& uid) {
  JsonRows rows;
  // An anonymous caller matches no profile or ownership, so the empty list is returned without a
  // query.
  if (!uid)
    return rows;
  auto statement = database_.prepare(kUserBusinessesSql);
  if (!statement)
    return fail(RestError{500, "XX000", "database error: " + statement.error().message});
  statement->bind("$uid", SqlValue{*uid});
  while (true) {
    auto has_row = statement->step();
    if (!has_row)
      return fail(RestError{500, "XX000", "database error: " + has_row.error().message});
    if (!*has_row)
      return rows;
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (int i = 0; i < 6; ++i) {
      // Every column, ids included, is read as text. SQL NULL, such as profile_id from the
      // owner-only branch, becomes JSON null.
      row[kColumns[i]] = statement->column_is_null(i)
                             ? nlohmann::ordered_json(nullptr)
                             : nlohmann::ordered_json(statement->column_text(i));
    }
    rows.push_back(std::move(row));
  }
}

}  // namespace mercavo::backend
