/*
 * Draws 16 bytes from a random source that can be swapped in and encodes them as Z85; the form
 * without arguments plugs in the OS source.
 */
#include "channel_key.h"

#include <array>

#include "os_random.h"
#include "z85.h"

namespace mercavo::app {

std::optional<std::string> make_channel_key(const RandomSource& source) {
  std::array<uint8_t, 16> bytes{};
  // A failed source yields no key instead of a zero-filled one.
  if (!source(bytes))
    return std::nullopt;
  return z85_encode(bytes);
}

std::optional<std::string> make_channel_key() {
  return make_channel_key([](std::span<uint8_t> out) { return os_random_bytes(out); });
}

}  // namespace mercavo::app
