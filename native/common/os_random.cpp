/*
 * Fills the buffer from getrandom, calling it again when it returns fewer bytes than asked or is
 * interrupted by a signal.
 */
#include "os_random.h"

#include <sys/random.h>

#include <cerrno>

namespace mercavo {

bool os_random_bytes(std::span<uint8_t> out) {
  size_t filled = 0;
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

}  // namespace mercavo
