/*
 * Works out who sent a request from its Authorization header or API key, by verifying the JWT with
 * the shared secret and reading its role and subject. An absent header means an anonymous caller;
 * verification failures are mapped onto CallerError, and only the roles "anon" and "authenticated"
 * are accepted.
 */
#include "caller.h"

#include <algorithm>
#include <cctype>

namespace mercavo::backend {
namespace {

CallerError from_jwt_error(JwtError error) {
  switch (error) {
    case JwtError::kExpired:
      return CallerError::kExpired;
    case JwtError::kBadSignature:
      return CallerError::kBadSignature;
    case JwtError::kMalformed:
      break;
  }
  return CallerError::kMalformed;
}

// Matches the scheme case-insensitively ("Bearer ", "BEARER ") and requires at least one character
// after the space.
bool starts_with_bearer(std::string_view header) {
  constexpr std::string_view kBearer = "bearer ";
  return header.size() > kBearer.size() &&
         std::equal(kBearer.begin(), kBearer.end(), header.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

Expected<Caller, CallerError> identify_caller(std::string_view authorization,
                                              std::string_view secret, std::int64_t now) {
  if (authorization.empty())
    return Caller{};
  if (!starts_with_bearer(authorization))
    return fail(CallerError::kMalformed);
  // The 7 skipped characters are exactly "bearer ".
  auto claims = jwt_verify(authorization.substr(7), secret, now);
  if (!claims)
    return fail(from_jwt_error(claims.error()));
  const std::string role = claims->value("role", "");
  // An anonymous token keeps its claims but names no user and no session.
  if (role == "anon")
    return Caller{std::nullopt, {}, std::move(*claims)};
  const auto sub = claims->find("sub");
  if (role != "authenticated" || sub == claims->end() || !sub->is_string() || sub->empty()) {
    return fail(CallerError::kBadRole);
  }
  Caller caller{sub->get<std::string>(), claims->value("session_id", ""), std::move(*claims)};
  return caller;
}

bool is_valid_api_key(std::string_view apikey, std::string_view secret, std::int64_t now) {
  auto claims = jwt_verify(apikey, secret, now);
  return claims && claims->value("role", "") == "anon";
}

}  // namespace mercavo::backend
