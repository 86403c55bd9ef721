// Token grants and the session answer of the authentication service.
#include "auth_tokens.h"

#include "access_token.h"
#include "crypto.h"
#include "password_hash.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// Unknown addresses and wrong passwords both get this one answer, so a caller cannot tell which of
// the two failed.
AuthError invalid_credentials() {
  return {400, "invalid_credentials", "Invalid login credentials"};
}

// Any method other than "plain" is checked as S256: the verifier is SHA-256 hashed and
// base64url-encoded without padding, then compared in constant time with the stored challenge.
bool challenge_matches(const GrantRecord& grant, std::string_view verifier) {
  if (grant.challenge_method == "plain")
    return constant_time_equal(grant.code_challenge, verifier);
  return constant_time_equal(grant.code_challenge, base64url_encode(sha256(verifier)));
}

}  // namespace

// Builds the sign-in answer for an existing session: it reloads the user, issues a fresh refresh
// token for the session and signs an access token whose claims carry the user, session, metadata
// and method.
Expected<nlohmann::json, AuthError> AuthTokens::session_answer(AuthStore& store,
                                                               const std::string& user_id,
                                                               const std::string& session_id,
                                                               std::string_view method) {
  auto user = store.user_by_id(user_id);
  if (!user)
    return fail(internal_error(user.error()));
  // The user can be gone while its session still exists; that is answered with 404 rather than as
  // a database failure.
  if (!*user)
    return fail(AuthError{404, "user_not_found", "User not found"});
  auto refresh_token = store.issue_refresh_token(session_id);
  if (!refresh_token)
    return fail(internal_error(refresh_token.error()));
  const std::int64_t now = unix_now();
  AccessTokenClaims claims{(*user)->id,
                           (*user)->email,
                           session_id,
                           (*user)->user_metadata,
                           std::string(method),
                           context_.base_url + "/auth/v1",
                           now};
  // expires_at is absolute and expires_in relative, both from the same now; with now 1000,
  // expires_at is 1000 plus kAccessTokenLifetime.
  return nlohmann::json{{"access_token", user_access_token(claims, context_.secret)},
                        {"token_type", "bearer"},
                        {"expires_in", kAccessTokenLifetime},
                        {"expires_at", now + kAccessTokenLifetime},
                        {"refresh_token", *refresh_token},
                        {"user", user_json(**user)}};
}

// Records the sign-in time, creates the session row, then builds the answer. It writes several
// rows, so the caller's transaction keeps them together.
Expected<nlohmann::json, AuthError> AuthTokens::open_session(AuthStore& store,
                                                             const std::string& user_id,
                                                             std::string_view method) {
  auto signed_in = store.touch(user_id, "last_sign_in_at");
  if (!signed_in)
    return fail(internal_error(signed_in.error()));
  auto session_id = store.create_session(user_id, method);
  if (!session_id)
    return fail(internal_error(session_id.error()));
  return session_answer(store, user_id, *session_id, method);
}

// Only the three named grant types are handled; any other value, including an empty one, is
// refused with 400.
Expected<nlohmann::json, AuthError> AuthTokens::token(std::string_view grant_type,
                                                      const nlohmann::json& body) {
  if (grant_type == "password")
    return password_grant(body);
  if (grant_type == "refresh_token")
    return refresh_grant(body);
  if (grant_type == "pkce")
    return pkce_grant(body);
  return fail(AuthError{400, "unsupported_grant_type", "unsupported_grant_type"});
}

// Checks address and password, requires a confirmed address, then opens a "password" session
// inside a transaction.
Expected<nlohmann::json, AuthError> AuthTokens::password_grant(const nlohmann::json& body) {
  const std::string email = normalized_email(string_field(body, "email"));
  const std::string password = string_field(body, "password");
  if (email.empty())
    return fail(AuthError{400, "validation_failed", "missing email or phone"});
  auto lock = context_.database->lock();
  AuthStore store(*context_.database);
  auto user = store.user_by_email(email);
  // The lock is released before the slow password check, so that check does not hold up other
  // requests waiting on the database.
  lock.unlock();
  if (!user)
    return fail(internal_error(user.error()));
  // kDecoy is hashed once, on the first unknown address, and reused after that.
  if (!*user) {
    // Same work as for a known address, so the answer time does not reveal which ones exist.
    static const std::string kDecoy = hash_password("", context_.password_iterations);
    (void)verify_password(password, kDecoy);
    return fail(invalid_credentials());
  }
  if (!verify_password(password, (*user)->password_hash))
    return fail(invalid_credentials());
  // Confirmation is checked only after the password matches, so an unconfirmed account is revealed
  // only to someone who knows its password.
  if ((*user)->email_confirmed_at.empty()) {
    return fail(AuthError{400, "email_not_confirmed", "Email not confirmed"});
  }
  // The lock is taken again and the transaction is opened only now, for the writes of
  // open_session.
  lock.lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  auto session = open_session(store, (*user)->id, "password");
  // An error returns without commit, so none of the session's writes are committed.
  if (!session)
    return session;
  auto committed = transaction->commit();
  if (!committed)
    return fail(internal_error(committed.error()));
  return session;
}

// Rotates a refresh token: the presented token is marked spent and the same session gets a new
// pair. Lock and transaction are held from the lookup to the commit, so two requests cannot both
// find the token unspent.
Expected<nlohmann::json, AuthError> AuthTokens::refresh_grant(const nlohmann::json& body) {
  const std::string token = string_field(body, "refresh_token");
  if (token.empty())
    return fail(AuthError{400, "validation_failed", "refresh_token required"});
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  auto record = store.refresh_token(token);
  if (!record)
    return fail(internal_error(record.error()));
  // A token whose session was revoked is answered like an unknown one.
  if (!*record || (*record)->session.revoked) {
    return fail(AuthError{400, "refresh_token_not_found",
                          "Invalid Refresh Token: Refresh Token Not Found"});
  }
  if ((*record)->revoked) {
    // Refreshes racing each other (two tabs, a timer and a page start) get the pair the first
    // one received; after the reuse interval, a spent token used again means it leaked, or a
    // copy of the session lives on elsewhere: end the whole session so neither holder keeps it.
    if (auto answer = context_.recent_refreshes.answer_for((*record)->digest))
      return std::move(*answer);
    auto revoked = store.revoke_session((*record)->session.id);
    if (!revoked)
      return fail(internal_error(revoked.error()));
    auto committed = transaction->commit();
    if (!committed)
      return fail(internal_error(committed.error()));
    return fail(
        AuthError{400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"});
  }
  // Spending the old token first, in the same transaction as issuing the new one, means it can be
  // rotated only once.
  auto spent = store.revoke_refresh_token((*record)->digest);
  if (!spent)
    return fail(internal_error(spent.error()));
  auto session = session_answer(store, (*record)->session.user_id, (*record)->session.id,
                                (*record)->session.auth_method);
  if (!session)
    return session;
  auto committed = transaction->commit();
  if (!committed)
    return fail(internal_error(committed.error()));
  // The answer is remembered only after the commit, so a racing duplicate can only be handed a
  // pair that was actually stored.
  context_.recent_refreshes.remember((*record)->digest, *session);
  return session;
}

// Exchanges a one-time authorisation code plus its PKCE verifier for a new session with the auth
// method saved with the code.
Expected<nlohmann::json, AuthError> AuthTokens::pkce_grant(const nlohmann::json& body) {
  const std::string code = string_field(body, "auth_code");
  const std::string verifier = string_field(body, "code_verifier");
  if (code.empty() || verifier.empty()) {
    return fail(AuthError{400, "validation_failed",
                          "invalid request: both auth code and code verifier should be non-empty"});
  }
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  // Consuming inside the transaction marks the code used by the same commit that opens the
  // session.
  auto grant = store.consume_auth_code(code);
  if (!grant)
    return fail(internal_error(grant.error()));
  // Unknown, already used and expired codes all end here with 404.
  if (!*grant) {
    return fail(
        AuthError{404, "flow_state_not_found", "invalid flow state, no valid flow state found"});
  }
  if (!challenge_matches(**grant, verifier)) {
    (void)transaction->commit();  // the code is spent either way
    return fail(AuthError{403, "bad_code_verifier",
                          "code challenge does not match previously saved code verifier"});
  }
  // The session takes its auth method from the grant, not from the request.
  auto session = open_session(store, (*grant)->user_id, (*grant)->auth_method);
  if (!session)
    return session;
  auto committed = transaction->commit();
  if (!committed)
    return fail(internal_error(committed.error()));
  return session;
}

}  // namespace mercavo::backend
