/*
 * Wraps OpenSSL and the system random source for the token and password code: random bytes, tokens
 * and UUIDs, base64url and hex text, SHA-256, HMAC-SHA-256 and PBKDF2. Digests come back as raw
 * byte strings that the callers encode; base64url output is never padded.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "os_random.h"

namespace mercavo::backend {
namespace {

constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int base64url_value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '-')
    return 62;
  if (c == '_')
    return 63;
  return -1;
}

}  // namespace

std::string random_bytes(std::size_t count) {
  std::string out(count, '\0');
  // Aborting here means every caller of random_bytes can rely on a full-length result.
  if (!os_random_bytes({reinterpret_cast<std::uint8_t*>(out.data()), out.size()})) {
    // Without entropy no token or key can be trusted; there is nothing sane to fall back to.
    std::fputs("fatal: the system's random source failed\n", stderr);
    std::abort();
  }
  return out;
}

std::string random_token(std::size_t byte_count) {
  return base64url_encode(random_bytes(byte_count));
}

std::string uuid_v4() {
  std::string bytes = random_bytes(16);
  // Bytes 6 and 8 get the version-4 and RFC 4122 variant bits; all other bits stay random. The hex
  // text is then split 8-4-4-4-12.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  const std::string hex = hex_encode(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

// Bits collect in buffer and leave six at a time. One byte 0xFF gives one six-bit character, then
// its two leftover bits shifted left by four give a second: "_w". The reserve is ceil(4n/3).
std::string base64url_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kBase64Url[(buffer >> bits) & 0x3f]);
    }
  }
  if (bits > 0)
    out.push_back(kBase64Url[(buffer << (6 - bits)) & 0x3f]);
  return out;
}

// Strips any trailing '=' and rebuilds bytes eight bits at a time. "QQ" gives 12 bits, one byte
// 'A' and 4 spare bits, so it succeeds.
bool base64url_decode(std::string_view text, std::string& out) {
  while (!text.empty() && text.back() == '=')
    text.remove_suffix(1);
  out.clear();
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int value = base64url_value(c);
    if (value < 0)
      return false;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  // Valid lengths leave 0, 2 or 4 spare bits; text of length 4k+1 leaves 6, as "Q" does.
  return bits < 6;  // a lone trailing character cannot encode a byte
}

std::string hex_encode(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0f]);
  }
  return out;
}

std::string sha256(std::string_view data) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
  return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

std::string sha256_hex(std::string_view data) {
  return hex_encode(sha256(data));
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
  return {reinterpret_cast<const char*>(digest.data()), length};
}

std::string pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations,
                          std::size_t length) {
  std::string out(length, '\0');
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), iterations, EVP_sha256(),
                    static_cast<int>(length), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

// Only the contents are compared in constant time; inputs of different lengths return false at
// once.
bool constant_time_equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mercavo::backend
