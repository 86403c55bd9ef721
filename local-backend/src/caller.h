#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "expected.h"
#include "jwt.h"

namespace mercavo::backend {

/// Who sent a request: a signed-in user (with the session the token belongs to) or nobody.
struct Caller {
  std::optional<std::string> user_id;
  std::string session_id;
  nlohmann::json claims;
};

/// Why a bearer token was refused.
enum class CallerError { kMalformed, kBadSignature, kExpired, kBadRole };

/// Reads the `Authorization` header: none, or the public key, gives the anonymous role; a user
/// token must be ours, unexpired, of the role "authenticated" and name its user in `sub`.
Expected<Caller, CallerError> identify_caller(std::string_view authorization,
                                              std::string_view secret, std::int64_t now);

/// True when `apikey` is a token of the anonymous role signed with our secret.
bool is_valid_api_key(std::string_view apikey, std::string_view secret, std::int64_t now);

}  // namespace mercavo::backend
