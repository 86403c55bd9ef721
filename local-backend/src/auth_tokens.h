#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "auth_answer.h"
#include "auth_store.h"
#include "backend_context.h"
#include "expected.h"

namespace mercavo::backend {

/// The token grants of auth/v1 and the session answer that every way of signing in ends with.
class AuthTokens {
 public:
  explicit AuthTokens(BackendContext& context) : context_(context) {}

  /// grant_type password, refresh_token or pkce.
  Expected<nlohmann::json, AuthError> token(std::string_view grant_type,
                                            const nlohmann::json& body);
  /// Opens a session for the user (the database lock and a transaction are held).
  Expected<nlohmann::json, AuthError> open_session(AuthStore& store, const std::string& user_id,
                                                   std::string_view method);

 private:
  Expected<nlohmann::json, AuthError> password_grant(const nlohmann::json& body);
  Expected<nlohmann::json, AuthError> refresh_grant(const nlohmann::json& body);
  Expected<nlohmann::json, AuthError> pkce_grant(const nlohmann::json& body);
  Expected<nlohmann::json, AuthError> session_answer(AuthStore& store, const std::string& user_id,
                                                     const std::string& session_id,
                                                     std::string_view method);

  BackendContext& context_;
};

}  // namespace mercavo::backend
