#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mercavo::app {

/// The ZeroMQ base-85 alphabet, in digit order.
inline constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

/// Z85 text of `bytes`: each 4-byte group, read big-endian, becomes 5 digits, most significant
/// first. Nothing if the length is not a multiple of 4 (Z85 has no padding).
std::optional<std::string> z85_encode(std::span<const uint8_t> bytes);

}  // namespace mercavo::app
