#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mercavo::store {

/// Fills `out` from the operating system's entropy source; false if it fails.
[[nodiscard]] bool os_random_bytes(std::span<uint8_t> out);

/// A fresh nonce: a random 64-bit number in decimal, or nothing if the entropy source fails.
std::optional<std::string> random_nonce();

}  // namespace mercavo::store
