#pragma once

#include <string>
#include <string_view>

namespace mercavo::backend {

/// Iterations of PBKDF2-SHA256 for new passwords (the current OWASP figure).
inline constexpr int kPasswordIterations = 600000;

/// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with base64url parts; the iteration count travels
/// with each hash so it can be raised later without breaking stored passwords. The derivation
/// runs on the hash pool; the caller waits for it.
std::string hash_password(std::string_view password, int iterations = kPasswordIterations);

/// False for a wrong password and for a stored text that is not a hash of ours.
bool verify_password(std::string_view password, std::string_view stored);

}  // namespace mercavo::backend
