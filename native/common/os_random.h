#pragma once

#include <cstdint>
#include <span>

namespace mercavo {

/// Fills `out` from the operating system's entropy source; false if it fails.
[[nodiscard]] bool os_random_bytes(std::span<uint8_t> out);

}  // namespace mercavo
