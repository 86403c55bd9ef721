#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mercavo::backend {

/// Bytes from the operating system's entropy source; a failing source aborts the process.
std::string random_bytes(std::size_t count);

/// A random token of `byte_count` bytes, base64url-encoded without padding.
std::string random_token(std::size_t byte_count);

/// A random RFC 4122 version-4 UUID in lower-case text form.
std::string uuid_v4();

std::string base64url_encode(std::string_view bytes);
/// Decodes base64url with or without padding; false on any foreign character.
bool base64url_decode(std::string_view text, std::string& out);

std::string hex_encode(std::string_view bytes);

std::string sha256(std::string_view data);
std::string sha256_hex(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view data);
std::string pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations,
                          std::size_t length);

/// Comparison whose duration does not depend on where the inputs differ.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace mercavo::backend
