#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "auth_store.h"
#include "backend_context.h"
#include "caller.h"
#include "expected.h"

namespace mercavo::backend {

/// An error of the authentication service: HTTP status, error code and message, plus any extra
/// fields of the answer (such as `weak_password`).
struct AuthError {
  int status = 400;
  std::string code;
  std::string message;
  nlohmann::json extra = nlohmann::json::object();
};

/// The account operations behind auth/v1. Passwords are hashed outside the database lock, so a
/// slow key derivation never holds up other requests.
class AuthService {
 public:
  explicit AuthService(BackendContext& context) : context_(context) {}

  Expected<nlohmann::json, AuthError> sign_up(const nlohmann::json& body,
                                              std::string_view redirect_to);
  /// grant_type password, refresh_token or pkce.
  Expected<nlohmann::json, AuthError> token(std::string_view grant_type,
                                            const nlohmann::json& body);
  /// POST verify: a link's token_hash and type give a session.
  Expected<nlohmann::json, AuthError> verify(const nlohmann::json& body);
  /// GET verify: the address to send the browser to, with the session (or the error) in its
  /// fragment, or an authorisation code in its query when the link was asked for with PKCE.
  std::string verify_link(std::string_view token, std::string_view type,
                          std::string_view redirect_to);
  Expected<nlohmann::json, AuthError> recover(const nlohmann::json& body,
                                              std::string_view redirect_to);
  /// POST resend of type "signup": a fresh confirmation link for an unconfirmed account.
  Expected<nlohmann::json, AuthError> resend(const nlohmann::json& body,
                                             std::string_view redirect_to);
  Expected<nlohmann::json, AuthError> user(const Caller& caller);
  Expected<nlohmann::json, AuthError> update_user(const Caller& caller, const nlohmann::json& body);
  Expected<Done, AuthError> logout(const Caller& caller);

 private:
  Expected<nlohmann::json, AuthError> password_grant(const nlohmann::json& body);
  Expected<nlohmann::json, AuthError> refresh_grant(const nlohmann::json& body);
  Expected<nlohmann::json, AuthError> pkce_grant(const nlohmann::json& body);
  /// Opens a session for the user (the database lock and a transaction are held).
  Expected<nlohmann::json, AuthError> open_session(AuthStore& store, const std::string& user_id,
                                                   std::string_view method);
  Expected<nlohmann::json, AuthError> session_answer(AuthStore& store, const std::string& user_id,
                                                     const std::string& session_id,
                                                     std::string_view method);
  Expected<UserRecord, AuthError> session_user(AuthStore& store, const Caller& caller);
  /// Mails a confirmation link for the user and answers the user record.
  Expected<nlohmann::json, AuthError> send_confirmation(AuthStore& store, const UserRecord& user,
                                                        std::string_view redirect_to,
                                                        const GrantRecord& challenge);
  Expected<GrantRecord, AuthError> use_link_token(AuthStore& store, std::string_view token,
                                                  std::string_view type);

  BackendContext& context_;
};

/// The user record as the service answers it.
nlohmann::json user_json(const UserRecord& user);

AuthError internal_error(const DbError& error);

/// A string member of a JSON body, or "" when absent or of another type.
std::string string_field(const nlohmann::json& body, const char* name);

/// E-mail addresses are compared trimmed and in lower case.
std::string normalized_email(std::string email);

}  // namespace mercavo::backend
