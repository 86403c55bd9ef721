/*
 * Reads and writes the authentication tables (users, sessions, refresh tokens, one-time link
 * tokens and PKCE flow states) through prepared statements with positional parameters. query is
 * the one path to the database, and run is query with the rows dropped. Every secret handed to a
 * client (refresh token, link token, auth code) is stored only as its SHA-256 hex digest and found
 * again by hashing what the client presents. Single-use tokens and codes are deleted on lookup,
 * before their expiry is checked. The store neither locks nor begins transactions; callers hold
 * the database lock and any transaction.
 */
#include "auth_store.h"

#include "crypto.h"
#include "json_body.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// 24 * 3600 = 86400 seconds of validity for mailed links.
constexpr std::int64_t kOneTimeTokenLifetime = std::int64_t{24} * 3600;
// 5 * 60 = 300 seconds for a PKCE code to be exchanged.
constexpr std::int64_t kAuthCodeLifetime = std::int64_t{5} * 60;
constexpr std::size_t kRefreshTokenBytes = 24;
constexpr std::size_t kOneTimeTokenBytes = 28;

// NULLs and integers read as "", so an unset timestamp column reaches the service as an empty
// string, which it treats as "not set".
std::string text(const SqlValue& value) {
  return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

// This is the inverse of text: an empty string is stored as NULL, so "" round-trips.
SqlValue nullable(std::string_view value) {
  return value.empty() ? SqlValue{} : SqlValue{std::string(value)};
}

}  // namespace

// Parameters are bound to ?1, ?2, ... in list order. Every column of every row is copied as a
// SqlValue. A failing step returns the error and discards any rows already read.
Expected<std::vector<AuthStore::Row>, DbError> AuthStore::query(
    std::string_view sql, std::initializer_list<SqlValue> params) {
  auto statement = database_.prepare(sql);
  if (!statement)
    return fail(statement.error());
  int index = 1;
  for (const auto& param : params)
    statement->bind(index++, param);
  std::vector<Row> rows;
  while (true) {
    auto has_row = statement->step();
    if (!has_row)
      return fail(has_row.error());
    if (!*has_row)
      return rows;
    Row row;
    for (int i = 0; i < statement->column_count(); ++i)
      row.push_back(statement->column(i));
    rows.push_back(std::move(row));
  }
}

Expected<Done, DbError> AuthStore::run(std::string_view sql,
                                       std::initializer_list<SqlValue> params) {
  auto rows = query(sql, params);
  if (!rows)
    return fail(rows.error());
  return Done{};
}

Expected<std::optional<UserRecord>, DbError> AuthStore::user_where(std::string_view column,
                                                                   std::string_view value) {
  // `column` is one of two fixed names chosen by the callers below, never request text.
  auto rows = query(
      "SELECT id, email, password_hash, user_metadata, email_confirmed_at, "
      "confirmation_sent_at, recovery_sent_at, last_sign_in_at, created_at, "
      "updated_at FROM auth_users WHERE " +
          std::string(column) + " = ?1",
      {std::string(value)});
  // A lookup error and "no such user" stay distinct: the first is a DbError, the second an empty
  // optional.
  if (!rows)
    return fail(rows.error());
  if (rows->empty())
    return std::optional<UserRecord>();
  const Row& row = rows->front();
  // Parsed with the body's depth limit: a value stored before that limit existed must not take
  // the service down each time the account is read.
  auto metadata = parse_json_body(text(row[3]));
  // The row indices follow the SELECT column order above. Metadata that is unparsable or not an
  // object reads as {}.
  UserRecord user{
      text(row[0]),
      text(row[1]),
      text(row[2]),
      metadata && metadata->is_object() ? std::move(*metadata) : nlohmann::json::object(),
      text(row[4]),
      text(row[5]),
      text(row[6]),
      text(row[7]),
      text(row[8]),
      text(row[9])};
  return std::optional<UserRecord>(std::move(user));
}

Expected<std::optional<UserRecord>, DbError> AuthStore::user_by_email(std::string_view email) {
  return user_where("email", email);
}

Expected<std::optional<UserRecord>, DbError> AuthStore::user_by_id(std::string_view id) {
  return user_where("id", id);
}

// recovery_sent_at and last_sign_in_at are not inserted. Metadata is dumped compactly, with
// invalid UTF-8 replaced instead of throwing.
Expected<Done, DbError> AuthStore::insert_user(const UserRecord& user) {
  return run(
      "INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, "
      "confirmation_sent_at, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      {user.id, user.email, user.password_hash,
       user.user_metadata.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
       nullable(user.email_confirmed_at), nullable(user.confirmation_sent_at), user.created_at,
       user.updated_at});
}

// The column name is spliced into the SQL only after it matches this fixed list. The column and
// updated_at get the same timestamp. An unknown name fails with SQLITE_MISUSE without running any
// statement.
Expected<Done, DbError> AuthStore::touch(std::string_view user_id, std::string_view column) {
  static constexpr std::string_view kColumns[] = {"email_confirmed_at", "confirmation_sent_at",
                                                  "recovery_sent_at", "last_sign_in_at"};
  for (auto known : kColumns) {
    if (known == column) {
      const std::string now = iso_now();
      return run(
          "UPDATE auth_users SET " + std::string(known) + " = ?1, updated_at = ?1 WHERE id = ?2",
          {now, std::string(user_id)});
    }
  }
  return fail(DbError{SQLITE_MISUSE, "unknown time column"});
}

Expected<Done, DbError> AuthStore::set_password(std::string_view user_id, std::string_view hash) {
  return run("UPDATE auth_users SET password_hash = ?1, updated_at = ?2 WHERE id = ?3",
             {std::string(hash), iso_now(), std::string(user_id)});
}

Expected<Done, DbError> AuthStore::set_metadata(std::string_view user_id,
                                                const nlohmann::json& metadata) {
  return run("UPDATE auth_users SET user_metadata = ?1, updated_at = ?2 WHERE id = ?3",
             {metadata.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), iso_now(),
              std::string(user_id)});
}

// This returns the new random session id. The revoked flag is not written here.
Expected<std::string, DbError> AuthStore::create_session(std::string_view user_id,
                                                         std::string_view method) {
  std::string id = uuid_v4();
  auto done = run(
      "INSERT INTO auth_sessions (id, user_id, auth_method, created_at) VALUES (?1, ?2, ?3, ?4)",
      {id, std::string(user_id), std::string(method), iso_now()});
  if (!done)
    return fail(done.error());
  return id;
}

Expected<std::optional<SessionRecord>, DbError> AuthStore::session(std::string_view session_id) {
  auto rows = query("SELECT id, user_id, auth_method, revoked FROM auth_sessions WHERE id = ?1",
                    {std::string(session_id)});
  if (!rows)
    return fail(rows.error());
  if (rows->empty())
    return std::optional<SessionRecord>();
  const Row& row = rows->front();
  // std::get throws bad_variant_access unless the revoked column holds an integer.
  return std::optional<SessionRecord>(
      SessionRecord{text(row[0]), text(row[1]), text(row[2]), std::get<std::int64_t>(row[3]) != 0});
}

// The session is revoked first, then its refresh tokens. If the first update fails, the second is
// not run.
Expected<Done, DbError> AuthStore::revoke_session(std::string_view session_id) {
  auto done = run("UPDATE auth_sessions SET revoked = 1 WHERE id = ?1", {std::string(session_id)});
  if (!done)
    return done;
  return run("UPDATE auth_refresh_tokens SET revoked = 1 WHERE session_id = ?1",
             {std::string(session_id)});
}

// Both statements spare `keep`. For a user with sessions A, B and C keeping B, the refresh tokens
// of A and C are revoked, then A and C themselves.
Expected<Done, DbError> AuthStore::revoke_other_sessions(std::string_view user_id,
                                                         std::string_view keep) {
  auto done =
      run("UPDATE auth_refresh_tokens SET revoked = 1 WHERE session_id IN "
          "(SELECT id FROM auth_sessions WHERE user_id = ?1 AND id <> ?2)",
          {std::string(user_id), std::string(keep)});
  if (!done)
    return done;
  return run("UPDATE auth_sessions SET revoked = 1 WHERE user_id = ?1 AND id <> ?2",
             {std::string(user_id), std::string(keep)});
}

// Only the digest is stored, so the plain token returned here cannot be read back later.
// created_at holds unix seconds, not the ISO text used for users.
Expected<std::string, DbError> AuthStore::issue_refresh_token(std::string_view session_id) {
  std::string token = random_token(kRefreshTokenBytes);
  auto done =
      run("INSERT INTO auth_refresh_tokens (digest, session_id, created_at) VALUES (?1, ?2, ?3)",
          {sha256_hex(token), std::string(session_id), unix_now()});
  if (!done)
    return fail(done.error());
  return token;
}

// The join means a token whose session row is missing reads as not found. The record carries both
// the session's revoked flag and the token's own.
Expected<std::optional<RefreshRecord>, DbError> AuthStore::refresh_token(std::string_view token) {
  auto rows = query(
      "SELECT r.digest, r.revoked, s.id, s.user_id, s.auth_method, s.revoked "
      "FROM auth_refresh_tokens AS r JOIN auth_sessions AS s ON s.id = r.session_id "
      "WHERE r.digest = ?1",
      {sha256_hex(token)});
  if (!rows)
    return fail(rows.error());
  if (rows->empty())
    return std::optional<RefreshRecord>();
  const Row& row = rows->front();
  return std::optional<RefreshRecord>(RefreshRecord{
      text(row[0]),
      SessionRecord{text(row[2]), text(row[3]), text(row[4]), std::get<std::int64_t>(row[5]) != 0},
      std::get<std::int64_t>(row[1]) != 0});
}

// This takes the stored digest, as found by refresh_token, not the plain token.
Expected<Done, DbError> AuthStore::revoke_refresh_token(std::string_view digest) {
  return run("UPDATE auth_refresh_tokens SET revoked = 1 WHERE digest = ?1", {std::string(digest)});
}

Expected<std::string, DbError> AuthStore::issue_one_time(std::string_view user_id,
                                                         std::string_view kind,
                                                         const GrantRecord& challenge) {
  // Clearing first leaves at most one live token per user and kind.
  auto cleared = run("DELETE FROM auth_one_time_tokens WHERE user_id = ?1 AND kind = ?2",
                     {std::string(user_id), std::string(kind)});
  if (!cleared)
    return fail(cleared.error());
  // 28 random bytes, hex-encoded, give a 56-character token.
  std::string token = hex_encode(random_bytes(kOneTimeTokenBytes));
  auto done =
      run("INSERT INTO auth_one_time_tokens (digest, user_id, kind, code_challenge, "
          "challenge_method, expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
          {sha256_hex(token), std::string(user_id), std::string(kind),
           nullable(challenge.code_challenge), nullable(challenge.challenge_method),
           unix_now() + kOneTimeTokenLifetime});
  if (!done)
    return fail(done.error());
  return token;
}

// A token of the wrong kind reads as not found and is left in place. The delete matches on digest
// alone. An expired token is deleted and then reported exactly like an unknown one.
Expected<std::optional<GrantRecord>, DbError> AuthStore::consume_one_time(std::string_view token,
                                                                          std::string_view kind) {
  const std::string digest = sha256_hex(token);
  auto rows = query(
      "SELECT user_id, code_challenge, challenge_method, expires_at FROM "
      "auth_one_time_tokens WHERE digest = ?1 AND kind = ?2",
      {digest, std::string(kind)});
  if (!rows)
    return fail(rows.error());
  if (rows->empty())
    return std::optional<GrantRecord>();
  auto removed = run("DELETE FROM auth_one_time_tokens WHERE digest = ?1", {digest});
  if (!removed)
    return fail(removed.error());
  const Row& row = rows->front();
  // The comparison is <=, so a token whose expiry equals the current second has already expired.
  if (std::get<std::int64_t>(row[3]) <= unix_now())
    return std::optional<GrantRecord>();
  // auth_method is left empty; use_link_token sets it.
  return std::optional<GrantRecord>(GrantRecord{text(row[0]), text(row[1]), text(row[2]), {}});
}

// The code is a fresh UUID and only its digest is stored. The challenge fields are bound as they
// are, not through nullable, and the code expires after 300 seconds.
Expected<std::string, DbError> AuthStore::issue_auth_code(const GrantRecord& grant) {
  std::string code = uuid_v4();
  auto done =
      run("INSERT INTO auth_flow_states (code_digest, user_id, code_challenge, "
          "challenge_method, auth_method, expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
          {sha256_hex(code), grant.user_id, grant.code_challenge, grant.challenge_method,
           grant.auth_method, unix_now() + kAuthCodeLifetime});
  if (!done)
    return fail(done.error());
  return code;
}

// This follows consume_one_time: the row is deleted on lookup, and one expired at or before now
// reads as not found. Here auth_method is read back from the stored row.
Expected<std::optional<GrantRecord>, DbError> AuthStore::consume_auth_code(std::string_view code) {
  const std::string digest = sha256_hex(code);
  auto rows = query(
      "SELECT user_id, code_challenge, challenge_method, auth_method, expires_at "
      "FROM auth_flow_states WHERE code_digest = ?1",
      {digest});
  if (!rows)
    return fail(rows.error());
  if (rows->empty())
    return std::optional<GrantRecord>();
  auto removed = run("DELETE FROM auth_flow_states WHERE code_digest = ?1", {digest});
  if (!removed)
    return fail(removed.error());
  const Row& row = rows->front();
  if (std::get<std::int64_t>(row[4]) <= unix_now())
    return std::optional<GrantRecord>();
  return std::optional<GrantRecord>(
      GrantRecord{text(row[0]), text(row[1]), text(row[2]), text(row[3])});
}

}  // namespace mercavo::backend
