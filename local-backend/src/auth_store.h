#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "database.h"
#include "expected.h"

namespace mercavo::backend {

/// An account of the authentication service. Empty time texts stand for "never".
struct UserRecord {
  std::string id;
  std::string email;
  std::string password_hash;
  nlohmann::json user_metadata = nlohmann::json::object();
  std::string email_confirmed_at;
  std::string confirmation_sent_at;
  std::string recovery_sent_at;
  std::string last_sign_in_at;
  std::string created_at;
  std::string updated_at;
};

struct SessionRecord {
  std::string id;
  std::string user_id;
  std::string auth_method;
  bool revoked = false;
};

struct RefreshRecord {
  std::string digest;
  SessionRecord session;
  bool revoked = false;
};

/// A one-time token (e-mail link) or an authorisation code, with its PKCE challenge if any.
struct GrantRecord {
  std::string user_id;
  std::string code_challenge;
  std::string challenge_method;
  std::string auth_method;
};

/// Accounts, sessions, refresh tokens and one-time tokens in SQLite. The caller holds the
/// database lock. Tokens are returned once in the clear and stored only as SHA-256 digests.
class AuthStore {
 public:
  explicit AuthStore(Database& database) : database_(database) {}

  Expected<std::optional<UserRecord>, DbError> user_by_email(std::string_view email);
  Expected<std::optional<UserRecord>, DbError> user_by_id(std::string_view id);
  Expected<Done, DbError> insert_user(const UserRecord& user);
  /// Sets one time column ("email_confirmed_at", "last_sign_in_at"…) to now.
  Expected<Done, DbError> touch(std::string_view user_id, std::string_view column);
  Expected<Done, DbError> set_password(std::string_view user_id, std::string_view hash);
  Expected<Done, DbError> set_metadata(std::string_view user_id, const nlohmann::json& metadata);

  Expected<std::string, DbError> create_session(std::string_view user_id, std::string_view method);
  Expected<std::optional<SessionRecord>, DbError> session(std::string_view session_id);
  Expected<Done, DbError> revoke_session(std::string_view session_id);
  Expected<Done, DbError> revoke_other_sessions(std::string_view user_id, std::string_view keep);

  Expected<std::string, DbError> issue_refresh_token(std::string_view session_id);
  Expected<std::optional<RefreshRecord>, DbError> refresh_token(std::string_view token);
  Expected<Done, DbError> revoke_refresh_token(std::string_view digest);

  /// A new e-mail link token of `kind` ("confirmation", "recovery"); older ones of that kind go.
  Expected<std::string, DbError> issue_one_time(std::string_view user_id, std::string_view kind,
                                                const GrantRecord& challenge);
  /// Uses up a one-time token of `kind`; none when unknown, spent or expired.
  Expected<std::optional<GrantRecord>, DbError> consume_one_time(std::string_view token,
                                                                 std::string_view kind);

  Expected<std::string, DbError> issue_auth_code(const GrantRecord& grant);
  Expected<std::optional<GrantRecord>, DbError> consume_auth_code(std::string_view code);

 private:
  using Row = std::vector<SqlValue>;
  Expected<std::vector<Row>, DbError> query(std::string_view sql,
                                            std::initializer_list<SqlValue> params);
  Expected<Done, DbError> run(std::string_view sql, std::initializer_list<SqlValue> params);
  Expected<std::optional<UserRecord>, DbError> user_where(std::string_view column,
                                                          std::string_view value);

  Database& database_;
};

}  // namespace mercavo::backend
