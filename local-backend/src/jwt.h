#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "expected.h"

namespace mercavo::backend {

enum class JwtError { kMalformed, kBadSignature, kExpired };

/// Signs `claims` as a compact HS256 JSON Web Token.
std::string jwt_sign(const nlohmann::json& claims, std::string_view secret);

/// Checks an HS256 token: shape, algorithm, signature, then `exp` against `now` (Unix seconds).
/// Only HS256 is accepted, so a token that names another algorithm (or "none") is refused.
Expected<nlohmann::json, JwtError> jwt_verify(std::string_view token, std::string_view secret,
                                              std::int64_t now);

}  // namespace mercavo::backend
