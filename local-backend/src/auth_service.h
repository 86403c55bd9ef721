#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "auth_answer.h"
#include "auth_store.h"
#include "backend_context.h"
#include "caller.h"
#include "expected.h"

namespace mercavo::backend {

/// The account operations behind auth/v1 (the token grants are AuthTokens'). Passwords are hashed
/// outside the database lock, so a slow key derivation never holds up other requests.
class AuthService {
 public:
  explicit AuthService(BackendContext& context) : context_(context) {}

  Expected<nlohmann::json, AuthError> sign_up(const nlohmann::json& body,
                                              std::string_view redirect_to);
  /// POST verify: a link's token_hash and type give a session.
  Expected<nlohmann::json, AuthError> verify(const nlohmann::json& body);
  /// GET verify: the address to send the browser to, with the session (or the error) in its
  /// fragment, or an authorisation code in its query when the link was asked for with PKCE.
  std::string verify_link(std::string_view token, std::string_view type,
                          std::string_view redirect_to);
  Expected<nlohmann::json, AuthError> recover(const nlohmann::json& body,
                                              std::string_view redirect_to);
  Expected<nlohmann::json, AuthError> user(const Caller& caller);
  Expected<nlohmann::json, AuthError> update_user(const Caller& caller, const nlohmann::json& body);
  Expected<Done, AuthError> logout(const Caller& caller);

 private:
  Expected<UserRecord, AuthError> session_user(AuthStore& store, const Caller& caller);
  /// Mails a confirmation link for the user and answers the user record.
  Expected<nlohmann::json, AuthError> send_confirmation(AuthStore& store, const UserRecord& user,
                                                        std::string_view redirect_to,
                                                        const GrantRecord& challenge);
  Expected<GrantRecord, AuthError> use_link_token(AuthStore& store, std::string_view token,
                                                  std::string_view type);

  BackendContext& context_;
};

}  // namespace mercavo::backend
