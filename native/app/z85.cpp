/*
 * Encodes bytes as Z85 text: each 4-byte group, read big-endian, becomes five base-85 digits,
 * written from the last digit back to the first.
 */
#include "z85.h"

namespace mercavo::app {

std::optional<std::string> z85_encode(std::span<const uint8_t> bytes) {
  constexpr size_t kGroup = 4;
  constexpr size_t kDigits = 5;
  if (bytes.size() % kGroup != 0)
    return std::nullopt;
  std::string text;
  text.reserve(bytes.size() / kGroup * kDigits);
  for (size_t at = 0; at < bytes.size(); at += kGroup) {
    uint32_t value = 0;
    for (size_t i = 0; i < kGroup; ++i)
      value = value << 8 | bytes[at + i];
    char group[kDigits];
    // Five digits always suffice because 85^5 is larger than 2^32.
    for (size_t i = kDigits; i-- > 0; value /= 85)
      group[i] = kZ85Alphabet[value % 85];
    text.append(group, kDigits);
  }
  return text;
}

}  // namespace mercavo::app
