// Sign-up, e-mail links, recovery and the signed-in user of the authentication service.
#include "auth_service.h"

#include <regex>

#include "auth_tokens.h"
#include "crypto.h"
#include "http_support.h"
#include "mail_outbox.h"
#include "password_hash.h"
#include "redirect_policy.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// Both bounds count bytes (std::string::size), so a multi-byte character uses up more than one of
// the 72.
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 72;

bool is_email(const std::string& email) {
  static const std::regex kEmail(R"([^\s@]+@[^\s@]+\.[^\s@]+)");
  return email.size() <= 255 && std::regex_match(email, kEmail);
}

// The too-short error carries a weak_password extra with reasons ["length"], which send_auth_error
// merges into the answer body. Both failures use status 422.
Expected<Done, AuthError> check_password(const std::string& password) {
  if (password.size() < kMinPasswordLength) {
    return fail(AuthError{422,
                          "weak_password",
                          "Password should be at least 6 characters.",
                          {{"weak_password", {{"reasons", {"length"}}}}}});
  }
  if (password.size() > kMaxPasswordLength) {
    return fail(
        AuthError{422, "validation_failed", "Password cannot be longer than 72 characters"});
  }
  return Done{};
}

/// The link kinds of verify and the stored token kind each one redeems.
std::string token_kind(std::string_view type) {
  if (type == "signup" || type == "email" || type == "invite" || type == "magiclink") {
    return "confirmation";
  }
  if (type == "recovery")
    return "recovery";
  return {};
}

// One error covers unknown, already used, expired and orphaned tokens alike, so the answer does
// not say which of these applied.
AuthError link_invalid() {
  return {403, "otp_expired", "Email link is invalid or has expired"};
}

// Without a code_challenge, the record stays empty and its columns are stored as NULL. With one,
// any method other than "plain", including a missing method, becomes "s256".
GrantRecord challenge_of(const nlohmann::json& body) {
  GrantRecord challenge;
  challenge.code_challenge = string_field(body, "code_challenge");
  if (!challenge.code_challenge.empty()) {
    const std::string method = string_field(body, "code_challenge_method");
    challenge.challenge_method = method == "plain" ? "plain" : "s256";
  }
  return challenge;
}

/// Top-level keys of `changes` replace those of `metadata`; a null value removes its key.
nlohmann::json merged_metadata(nlohmann::json metadata, const nlohmann::json& changes) {
  for (const auto& item : changes.items()) {
    if (item.value().is_null()) {
      metadata.erase(item.key());
    } else {
      metadata[item.key()] = item.value();
    }
  }
  return metadata;
}

// A failed result returns at once, without calling commit. A successful one whose commit fails
// turns into an internal error.
template <class T>
Expected<T, AuthError> committed(Transaction& transaction, Expected<T, AuthError> result) {
  if (!result)
    return result;
  auto done = transaction.commit();
  if (!done)
    return fail(internal_error(done.error()));
  return result;
}

}  // namespace

Expected<nlohmann::json, AuthError> AuthService::sign_up(const nlohmann::json& body,
                                                         std::string_view redirect_to) {
  const std::string email = normalized_email(string_field(body, "email"));
  const std::string password = string_field(body, "password");
  if (!is_email(email)) {
    return fail(
        AuthError{400, "validation_failed", "Unable to validate email address: invalid format"});
  }
  auto strong = check_password(password);
  if (!strong)
    return fail(strong.error());
  const auto data = body.find("data");
  const nlohmann::json metadata =
      data != body.end() && data->is_object() ? *data : nlohmann::json::object();
  // The hash is computed before the lock and before the lookup, so it runs even when the address
  // already exists and the hash goes unused.
  const std::string hash = hash_password(password, context_.password_iterations);

  // Every database step below runs under the lock and inside one transaction. An early return
  // skips the commit, so nothing done before it is committed.
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  auto existing = store.user_by_email(email);
  if (!existing)
    return fail(internal_error(existing.error()));
  // With autoconfirm, an existing address is refused outright, whether or not it is confirmed.
  if (*existing && context_.autoconfirm) {
    return fail(AuthError{422, "user_already_exists", "User already registered"});
  }
  if (*existing && !(*existing)->email_confirmed_at.empty()) {
    // Answer as for a new address, so sign-up does not reveal which addresses hold an account.
    const std::string now = iso_now();
    // The decoy has a random id, no hash and no confirmation time, and is never stored. For
    // example, signing up twice with a confirmed address yields two different ids.
    UserRecord decoy{uuid_v4(), email, {}, metadata, {}, now, {}, {}, now, now};
    nlohmann::json answer = user_json(decoy);
    answer["identities"] = nlohmann::json::array();
    return answer;
  }
  UserRecord user;
  // For an unconfirmed account, the password and data sent now are not applied, and the hash
  // computed above is discarded.
  if (*existing) {
    user = **existing;  // unconfirmed: send a fresh link, keep the account as it was
  } else {
    const std::string now = iso_now();
    user = UserRecord{uuid_v4(), email, hash, metadata, context_.autoconfirm ? now : "",
                      {},        {},    {},   now,      now};
    auto inserted = store.insert_user(user);
    if (!inserted)
      return fail(internal_error(inserted.error()));
  }
  // With autoconfirm, a new user was inserted with email_confirmed_at set, and gets a session at
  // once with auth method "password".
  if (context_.autoconfirm)
    return committed(*transaction, AuthTokens(context_).open_session(store, user.id, "password"));
  // send_confirmation replaces any earlier confirmation token. A brand-new user gets its real
  // stored record back; an existing unconfirmed one falls through to the decoy below.
  auto sent =
      committed(*transaction, send_confirmation(store, user, redirect_to, challenge_of(body)));
  if (!sent || !*existing)
    return sent;
  // Anyone may be asking about that address: answer as for a new one, with none of the
  // account's own data (its id, its name and phone).
  const std::string now = iso_now();
  return user_json(UserRecord{uuid_v4(), email, {}, metadata, {}, now, {}, {}, now, now});
}

// The steps run in order: issue the token, build the link on the accepted redirect with token_hash
// and type=signup, record the mail, stamp confirmation_sent_at, then re-read the user. The re-read
// lets the answer carry the new timestamp.
Expected<nlohmann::json, AuthError> AuthService::send_confirmation(AuthStore& store,
                                                                   const UserRecord& user,
                                                                   std::string_view redirect_to,
                                                                   const GrantRecord& challenge) {
  auto token = store.issue_one_time(user.id, "confirmation", challenge);
  if (!token)
    return fail(internal_error(token.error()));
  const std::string link = with_query(accepted_redirect(redirect_to, context_.site_url),
                                      "token_hash=" + *token + "&type=signup");
  auto mailed = record_mail(*context_.database, user.email, "Confirma tu registro", "signup", link);
  if (!mailed)
    return fail(internal_error(mailed.error()));
  auto sent = store.touch(user.id, "confirmation_sent_at");
  if (!sent)
    return fail(internal_error(sent.error()));
  auto stored = store.user_by_id(user.id);
  // A failed read and a missing row both become 500 here.
  if (!stored || !*stored)
    return fail(AuthError{500, "unexpected_failure", "user vanished"});
  return user_json(**stored);
}

// The token is consumed before the user is checked, so even a token whose user is gone is used up.
// Recovery tokens also confirm the address, since a recovery link proves control of the mailbox
// the same way. The returned grant keeps the PKCE challenge for verify_link.
Expected<GrantRecord, AuthError> AuthService::use_link_token(AuthStore& store,
                                                             std::string_view token,
                                                             std::string_view type) {
  const std::string kind = token_kind(type);
  if (kind.empty())
    return fail(AuthError{400, "validation_failed", "Unsupported verification type"});
  auto grant = store.consume_one_time(token, kind);
  if (!grant)
    return fail(internal_error(grant.error()));
  if (!*grant)
    return fail(link_invalid());
  auto confirmed = store.user_by_id((*grant)->user_id);
  if (!confirmed || !*confirmed)
    return fail(link_invalid());
  // The timestamp is only set the first time, so later links keep the original confirmation time.
  if ((*confirmed)->email_confirmed_at.empty()) {
    auto touched = store.touch((*grant)->user_id, "email_confirmed_at");
    if (!touched)
      return fail(internal_error(touched.error()));
  }
  (*grant)->auth_method = kind == "recovery" ? "recovery" : "otp";
  return **grant;
}

// A bad link fails before the commit, but the token deletion in use_link_token happens inside the
// same uncommitted transaction. Only a successfully opened session commits.
Expected<nlohmann::json, AuthError> AuthService::verify(const nlohmann::json& body) {
  const std::string token_hash = string_field(body, "token_hash");
  if (token_hash.empty()) {
    return fail(AuthError{400, "validation_failed", "Verify requires a token_hash and a type"});
  }
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  auto grant = use_link_token(store, token_hash, string_field(body, "type"));
  if (!grant)
    return fail(grant.error());
  return committed(*transaction,
                   AuthTokens(context_).open_session(store, grant->user_id, grant->auth_method));
}

// The target is chosen before any database work, so success and refusal both send the browser to
// the same accepted address. Every failure, including a database error, collapses into the refusal
// fragment.
std::string AuthService::verify_link(std::string_view token, std::string_view type,
                                     std::string_view redirect_to) {
  const std::string target = accepted_redirect(redirect_to, context_.site_url);
  std::string refused =
      with_fragment(target, "error=access_denied&error_code=otp_expired&error_description=" +
                                url_encode("Email link is invalid or has expired"));
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return refused;
  AuthStore store(*context_.database);
  auto grant = use_link_token(store, token, type);
  if (!grant)
    return refused;
  // PKCE links get a short-lived code in the query instead of tokens in the fragment. The code is
  // only returned if the commit succeeds.
  if (!grant->code_challenge.empty()) {
    auto code = store.issue_auth_code(*grant);
    if (!code || !transaction->commit())
      return refused;
    return with_query(target, "code=" + url_encode(*code));
  }
  auto session = committed(
      *transaction, AuthTokens(context_).open_session(store, grant->user_id, grant->auth_method));
  if (!session)
    return refused;
  const auto& answer = *session;
  // This assumes open_session answers with these four keys in these types; nlohmann's get<> throws
  // otherwise. The tokens are inserted as they are, and only type is URL-encoded.
  return with_fragment(
      target, "access_token=" + answer["access_token"].get<std::string>() +
                  "&expires_at=" + std::to_string(answer["expires_at"].get<std::int64_t>()) +
                  "&expires_in=" + std::to_string(answer["expires_in"].get<std::int64_t>()) +
                  "&refresh_token=" + answer["refresh_token"].get<std::string>() +
                  "&token_type=bearer&type=" + url_encode(type));
}

// Unlike the confirmation mail, the recovery link points at this service's GET verify, with the
// raw token in token and the accepted redirect URL-encoded as a parameter. verify_link then does
// the redirect.
Expected<nlohmann::json, AuthError> AuthService::recover(const nlohmann::json& body,
                                                         std::string_view redirect_to) {
  const std::string email = normalized_email(string_field(body, "email"));
  if (!is_email(email)) {
    return fail(
        AuthError{400, "validation_failed", "Unable to validate email address: invalid format"});
  }
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  auto user = store.user_by_email(email);
  if (!user)
    return fail(internal_error(user.error()));
  // An unknown address gets the same empty answer, so recovery reveals no accounts.
  if (!*user)
    return nlohmann::json::object();
  // Issuing deletes the user's earlier recovery tokens, so only the newest recovery link works.
  auto token = store.issue_one_time((*user)->id, "recovery", challenge_of(body));
  if (!token)
    return fail(internal_error(token.error()));
  const std::string link =
      context_.base_url + "/auth/v1/verify?token=" + *token +
      "&type=recovery&redirect_to=" + url_encode(accepted_redirect(redirect_to, context_.site_url));
  auto mailed =
      record_mail(*context_.database, email, "Restablece tu contraseña", "recovery", link);
  if (!mailed)
    return fail(internal_error(mailed.error()));
  auto sent = store.touch((*user)->id, "recovery_sent_at");
  if (!sent)
    return fail(internal_error(sent.error()));
  return committed(*transaction, Expected<nlohmann::json, AuthError>(nlohmann::json::object()));
}

// Only type "signup" is accepted. The body's code_challenge, if any, is stored with the new token
// just as in sign-up.
Expected<nlohmann::json, AuthError> AuthService::resend(const nlohmann::json& body,
                                                        std::string_view redirect_to) {
  if (string_field(body, "type") != "signup") {
    return fail(AuthError{400, "validation_failed", "Missing one of these types: signup"});
  }
  const std::string email = normalized_email(string_field(body, "email"));
  if (!is_email(email)) {
    return fail(
        AuthError{400, "validation_failed", "Unable to validate email address: invalid format"});
  }
  auto lock = context_.database->lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  AuthStore store(*context_.database);
  auto user = store.user_by_email(email);
  if (!user)
    return fail(internal_error(user.error()));
  // Unknown and confirmed addresses get the same empty answer, so resend reveals no accounts.
  if (!*user || !(*user)->email_confirmed_at.empty())
    return nlohmann::json::object();
  // The user JSON from send_confirmation is discarded. Every non-error outcome of resend answers
  // {}.
  auto mailed = send_confirmation(store, **user, redirect_to, challenge_of(body));
  if (!mailed)
    return fail(mailed.error());
  return committed(*transaction, Expected<nlohmann::json, AuthError>(nlohmann::json::object()));
}

// This checks, in order: a sub claim is present, the session exists, it is not revoked, it belongs
// to that same user, and the user still exists. A session belonging to another user is reported as
// not found.
Expected<UserRecord, AuthError> AuthService::session_user(AuthStore& store, const Caller& caller) {
  if (!caller.user_id) {
    return fail(AuthError{403, "bad_jwt", "invalid claim: missing sub claim"});
  }
  auto session = store.session(caller.session_id);
  if (!session)
    return fail(internal_error(session.error()));
  if (!*session || (*session)->revoked || (*session)->user_id != *caller.user_id) {
    return fail(
        AuthError{403, "session_not_found", "Session from session_id claim in JWT does not exist"});
  }
  auto user = store.user_by_id(*caller.user_id);
  if (!user)
    return fail(internal_error(user.error()));
  if (!*user)
    return fail(AuthError{403, "user_not_found", "User from sub claim in JWT does not exist"});
  return **user;
}

// This is a read-only lookup, so it holds the lock but opens no transaction.
Expected<nlohmann::json, AuthError> AuthService::user(const Caller& caller) {
  auto lock = context_.database->lock();
  AuthStore store(*context_.database);
  auto user = session_user(store, caller);
  if (!user)
    return fail(user.error());
  return user_json(*user);
}

// The new password is validated and hashed before the lock. The session is then checked under the
// lock, and the lock is released while verify_password runs. The writes happen under the lock
// again inside a transaction. The user snapshot taken before the unlock is what the metadata merge
// and the same-password check use.
Expected<nlohmann::json, AuthError> AuthService::update_user(const Caller& caller,
                                                             const nlohmann::json& body) {
  const auto password = body.find("password");
  const bool new_password = password != body.end() && password->is_string();
  std::string hash;
  if (new_password) {
    auto strong = check_password(password->get<std::string>());
    if (!strong)
      return fail(strong.error());
    hash = hash_password(password->get<std::string>(), context_.password_iterations);
  }
  auto lock = context_.database->lock();
  AuthStore store(*context_.database);
  auto user = session_user(store, caller);
  if (!user)
    return fail(user.error());
  lock.unlock();
  // This check comes after session_user, so an invalid token gets a 403 rather than 422. It
  // compares the new password against the stored hash, not against the new one.
  if (new_password && verify_password(password->get<std::string>(), user->password_hash)) {
    return fail(
        AuthError{422, "same_password", "New password should be different from the old password."});
  }
  lock.lock();
  auto transaction = Transaction::begin(*context_.database);
  if (!transaction)
    return fail(internal_error(transaction.error()));
  if (new_password) {
    // A changed password ends the account's other sessions; the one making the change stays.
    auto changed = store.set_password(user->id, hash);
    // If set_password fails, its error is passed on through others, and revoke_other_sessions is
    // not run.
    auto others = changed ? store.revoke_other_sessions(user->id, caller.session_id) : changed;
    if (!others)
      return fail(internal_error(others.error()));
  }
  const auto data = body.find("data");
  if (data != body.end() && data->is_object()) {
    // The merge starts from the snapshot read before the unlock, not from a fresh read.
    auto stored = store.set_metadata(user->id, merged_metadata(user->user_metadata, *data));
    if (!stored)
      return fail(internal_error(stored.error()));
  }
  // The user is re-read so the answer shows the new metadata and updated_at.
  auto updated = store.user_by_id(user->id);
  if (!updated || !*updated)
    return fail(AuthError{500, "unexpected_failure", "user vanished"});
  return committed(*transaction, Expected<nlohmann::json, AuthError>(user_json(**updated)));
}

// The session must still be valid for its user, so logging out twice gives session_not_found the
// second time. There is no Transaction around revoke_session.
Expected<Done, AuthError> AuthService::logout(const Caller& caller) {
  auto lock = context_.database->lock();
  AuthStore store(*context_.database);
  auto user = session_user(store, caller);
  if (!user)
    return fail(user.error());
  auto revoked = store.revoke_session(caller.session_id);
  if (!revoked)
    return fail(internal_error(revoked.error()));
  return Done{};
}

}  // namespace mercavo::backend
