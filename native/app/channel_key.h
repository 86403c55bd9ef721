#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace mercavo::app {

/// Fills a buffer with random bytes; false if the source failed.
using RandomSource = std::function<bool(std::span<uint8_t>)>;

/// The message-channel key: 16 random bytes as 20 Z85 characters; nothing if `source` fails.
std::optional<std::string> make_channel_key(const RandomSource& source);

/// The same, from the operating system's entropy source.
std::optional<std::string> make_channel_key();

}  // namespace mercavo::app
