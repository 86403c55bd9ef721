/*
 * Fills buffers from getrandom and builds the same decimal nonce as the random_nonce in nonce.cpp.
 */
#include "os_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace mercavo::store {

bool os_random_bytes(std::span<uint8_t> out) {
  size_t filled = 0;
  // getrandom may fill less than asked; the loop continues where it stopped, retries after a
  // signal interruption and fails on any other error.
  while (filled < out.size()) {
    const ssize_t n = getrandom(out.data() + filled, out.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    filled += static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> random_nonce() {
  uint8_t bytes[8];
  if (!os_random_bytes(bytes))
    return std::nullopt;
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return std::to_string(value);
}

}  // namespace mercavo::store
