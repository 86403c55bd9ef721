/*
 * Turns a raw request path into store keys. percent_decode() decodes two-hex-digit escapes byte by
 * byte, then to_valid_utf8() keeps well-formed UTF-8 sequences and writes one replacement sequence
 * for each invalid subpart. normalise_path() trims one trailing and one leading slash, and
 * candidate_keys() builds the lookup order from the result.
 */
#include "asset_path.h"

#include <cstdint>
#include <optional>

#include "concat.h"

namespace mercavo::store {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return std::nullopt;
}

// Length of the UTF-8 sequence a lead byte starts and the allowed range of its second byte
// (the narrower ranges exclude overlong forms and surrogates); 0 for a byte that cannot lead.
struct LeadInfo {
  int length;
  uint8_t second_lo;
  uint8_t second_hi;
};

LeadInfo lead_info(uint8_t b) {
  if (b < 0x80)
    return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF)
    return {2, 0x80, 0xBF};
  if (b == 0xE0)
    return {3, 0xA0, 0xBF};
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
    return {3, 0x80, 0xBF};
  if (b == 0xED)
    return {3, 0x80, 0x9F};
  if (b == 0xF0)
    return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3)
    return {4, 0x80, 0xBF};
  if (b == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const LeadInfo info = lead_info(lead);
    if (info.length == 1) {
      out.push_back(bytes[i++]);
      continue;
    }
    // Continuation bytes that appear without a lead, and bytes that can never lead, are each
    // replaced on their own.
    if (info.length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Consume the longest valid prefix; an incomplete one becomes a single replacement.
    size_t j = i + 1;
    for (int k = 1; k < info.length && j < bytes.size(); ++k, ++j) {
      const auto b = static_cast<uint8_t>(bytes[j]);
      // Only the second byte has a narrowed range; the third and fourth bytes accept any
      // continuation byte.
      const uint8_t lo = k == 1 ? info.second_lo : 0x80;
      const uint8_t hi = k == 1 ? info.second_hi : 0xBF;
      if (b < lo || b > hi)
        break;
    }
    // Example: a three-byte lead, one valid continuation, then an ASCII byte gives one
    // replacement, and i moves to the ASCII byte, which the next pass keeps.
    if (j - i == static_cast<size_t>(info.length)) {
      out.append(bytes.substr(i, j - i));
    } else {
      out += kReplacement;
    }
    i = j;
  }
  return out;
}

}  // namespace

std::string percent_decode(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // An escape needs both following characters inside the path, so a trailing "%4" stays literal.
    if (path[i] == '%' && i + 2 < path.size()) {
      const auto hi = hex_value(path[i + 1]);
      const auto lo = hex_value(path[i + 2]);
      if (hi && lo) {
        bytes.push_back(static_cast<char>(*hi * 16 + *lo));
        i += 2;
        continue;
      }
    }
    bytes.push_back(path[i]);
  }
  return to_valid_utf8(bytes);
}

std::string normalise_path(std::string_view request_path) {
  std::string path = percent_decode(request_path);
  // Only one trailing slash goes: "/a//" becomes "/a/" and then "a/".
  if (!path.empty() && path.back() == '/')
    path.pop_back();
  if (path.empty())
    return "index.html";
  if (path.front() == '/')
    path.erase(0, 1);
  return path;
}

std::array<std::string, 4> candidate_keys(std::string_view normalised) {
  const std::string base = concat("/", normalised);
  return {base, base + ".html", base + "/index.html", "/index.html"};
}

}  // namespace mercavo::store
