/*
 * Turns eight bytes from the OS entropy source into a decimal nonce of at most twenty digits.
 */
#include "nonce.h"

#include <cstdint>
#include <cstring>

#include "os_random.h"

namespace mercavo::store {

std::optional<std::string> random_nonce() {
  uint8_t bytes[8];
  if (!os_random_bytes(bytes))
    return std::nullopt;
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return std::to_string(value);
}

}  // namespace mercavo::store
