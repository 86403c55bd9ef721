/*
 * Hashes passwords into self-describing texts of four '$'-separated parts, and checks a password
 * by deriving again with the stored salt and iteration count. Both derivations run through the
 * shared hash pool. Verification refuses any text whose scheme, count or encoding does not fit
 * before it derives anything.
 */
#include "password_hash.h"

#include <charconv>
#include <vector>

#include "crypto.h"
#include "hash_pool.h"

namespace mercavo::backend {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Refuses stored texts that would make a check absurdly cheap or absurdly slow.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

// Keeps empty parts: "a$$b" gives three parts and an empty text gives one empty part, so the count
// test in verify_password sees every separator.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + 1;
  }
}

}  // namespace

std::string hash_password(std::string_view password, int iterations) {
  // A fresh random salt on each call makes two hashes of one password differ.
  const std::string salt = random_bytes(kSaltBytes);
  const std::string hash =
      HashPool::shared().run([&] { return pbkdf2_sha256(password, salt, iterations, kHashBytes); });
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + base64url_encode(salt) +
         "$" + base64url_encode(hash);
}

bool verify_password(std::string_view password, std::string_view stored) {
  const auto parts = split(stored, '$');
  if (parts.size() != 4 || parts[0] != kScheme)
    return false;
  int iterations = 0;
  // from_chars must consume the whole part, so "600000x" fails, and so does a count outside 1000
  // to 10000000.
  const auto [end, error] =
      std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  if (error != std::errc() || end != parts[1].data() + parts[1].size() ||
      iterations < kMinIterations || iterations > kMaxIterations) {
    return false;
  }
  std::string salt;
  std::string hash;
  // An empty hash part is refused. The derivation length comes from the stored hash, so a 32-byte
  // hash is compared with 32 derived bytes.
  if (!base64url_decode(parts[2], salt) || !base64url_decode(parts[3], hash) || hash.empty()) {
    return false;
  }
  const std::string derived = HashPool::shared().run(
      [&] { return pbkdf2_sha256(password, salt, iterations, hash.size()); });
  return constant_time_equal(derived, hash);
}

}  // namespace mercavo::backend
