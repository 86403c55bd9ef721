#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mercavo::backend {

/// Lifetime of an access token in seconds.
inline constexpr std::int64_t kAccessTokenLifetime = 3600;

/// The public client key: a token of the anonymous role signed with the data folder's secret.
/// Its claims are fixed, so the same secret always yields the same key (the build bakes it in).
std::string anon_key(std::string_view secret);

/// What a user's access token says about the user and the session it belongs to.
struct AccessTokenClaims {
  std::string user_id;
  std::string email;
  std::string session_id;
  nlohmann::json user_metadata;
  std::string auth_method;  // "password", "otp", "recovery", "token_refresh"…
  std::string issuer;
  std::int64_t issued_at = 0;
};

std::string user_access_token(const AccessTokenClaims& claims, std::string_view secret);

}  // namespace mercavo::backend
