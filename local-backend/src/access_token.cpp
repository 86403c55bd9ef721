/*
 * Builds signed tokens with jwt_sign: a fixed public key of the anonymous role, and a user access
 * token for a session whose expiry is its issue time plus kAccessTokenLifetime.
 */
#include "access_token.h"

#include "jwt.h"

namespace mercavo::backend {
namespace {

// Shaped like a hosted project's key (20-letter project ref, ten-digit times) so the key has the
// same 208-character form the pages expect.
constexpr std::string_view kProjectRef = "mercavolocaldevstack";
constexpr std::int64_t kAnonIssuedAt = 1735689600;   // 2025-01-01
constexpr std::int64_t kAnonExpiresAt = 2051222400;  // 2035-01-01

}  // namespace

// All claims are constants, so the result depends only on the secret.
std::string anon_key(std::string_view secret) {
  const nlohmann::json claims = {{"iss", "supabase"},
                                 {"ref", kProjectRef},
                                 {"role", "anon"},
                                 {"iat", kAnonIssuedAt},
                                 {"exp", kAnonExpiresAt}};
  return jwt_sign(claims, secret);
}

// With issued_at 1000 the token expires at 4600. user_metadata that is not an object is sent as an
// empty object, and amr holds one entry with the sign-in method and the issue time.
std::string user_access_token(const AccessTokenClaims& claims, std::string_view secret) {
  nlohmann::json token = {
      {"aud", "authenticated"},
      {"exp", claims.issued_at + kAccessTokenLifetime},
      {"iat", claims.issued_at},
      {"iss", claims.issuer},
      {"sub", claims.user_id},
      {"email", claims.email},
      {"phone", ""},
      {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
      {"user_metadata",
       claims.user_metadata.is_object() ? claims.user_metadata : nlohmann::json::object()},
      {"role", "authenticated"},
      {"aal", "aal1"},
      {"amr", {{{"method", claims.auth_method}, {"timestamp", claims.issued_at}}}},
      {"session_id", claims.session_id},
      {"is_anonymous", false},
  };
  return jwt_sign(token, secret);
}

}  // namespace mercavo::backend
