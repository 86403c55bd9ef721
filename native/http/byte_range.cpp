/*
 * Parses a Range header that names one byte range and turns it into the part of a body to send.
 * single_bounds does the parsing for both public functions, so is_single_range and answer_range
 * accept the same headers. answer_range then clamps the bounds to the body's size, and
 * content_range writes the matching header value from that answer.
 */
#include "byte_range.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace mercavo::http {
namespace {

// Marks a bound the text leaves out; parsed numbers are capped one below it, so they never read as
// missing.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

/// One range as written: `first` and `last` are kNone where the text leaves them out.
struct Bounds {
  std::size_t first = kNone;
  std::size_t last = kNone;
};

/// Digits to a number; a number too large for size_t saturates (it is past any body anyway).
std::optional<std::size_t> number(std::string_view digits) {
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return std::nullopt;
  }
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Example: twenty-five digits overflow size_t and become kNone - 1, which is past the end of any
  // body.
  if (error == std::errc::result_out_of_range)
    return kNone - 1;
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return std::min(value, kNone - 1);
}

bool unit_is_bytes(std::string_view unit) {
  constexpr std::string_view kBytes = "bytes";
  return unit.size() == kBytes.size() &&
         std::equal(unit.begin(), unit.end(), kBytes.begin(), [](char a, char b) {
           // Lowers each header letter and compares it with lowercase "bytes", so "Bytes" and
           // "BYTES" pass too.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

std::optional<Bounds> single_bounds(std::string_view header) {
  header = trimmed(header);
  const auto equals = header.find('=');
  if (equals == std::string_view::npos || !unit_is_bytes(trimmed(header.substr(0, equals))))
    return std::nullopt;
  const std::string_view bounds_text = trimmed(header.substr(equals + 1));
  const auto dash = bounds_text.find('-');
  if (dash == std::string_view::npos)
    return std::nullopt;  // also refuses lists: a comma makes one side no number
  const std::string_view left = bounds_text.substr(0, dash);
  const std::string_view right = bounds_text.substr(dash + 1);
  Bounds parsed;
  if (left.empty()) {
    const auto suffix = number(right);
    if (!suffix)
      return std::nullopt;
    parsed.last = *suffix;  // "-n": the last n bytes
    return parsed;
  }
  const auto first = number(left);
  if (!first)
    return std::nullopt;
  parsed.first = *first;
  if (right.empty())
    return parsed;
  const auto last = number(right);
  // A reversed range such as "bytes=5-2" is malformed, so the header is ignored and the whole body
  // goes out.
  if (!last || *last < *first)
    return std::nullopt;
  parsed.last = *last;
  return parsed;
}

}  // namespace

bool is_single_range(std::string_view header) {
  return single_bounds(header).has_value();
}

RangeAnswer answer_range(std::string_view header, std::size_t size) {
  const auto bounds = single_bounds(header);
  if (!bounds)
    return {};
  if (bounds->first == kNone) {
    // A suffix: the last n bytes, all of them when n is larger than the body.
    if (bounds->last == 0 || size == 0)
      return {RangeAnswer::Kind::kUnsatisfiable};
    // Example: "bytes=-500" on a 200-byte body gives offset 0 and length 200.
    const std::size_t length = std::min(bounds->last, size);
    return {RangeAnswer::Kind::kPart, size - length, length};
  }
  if (bounds->first >= size)
    return {RangeAnswer::Kind::kUnsatisfiable};
  // Example: "bytes=100-" and "bytes=100-999" on a 300-byte body both end at byte 299, giving
  // offset 100 and length 200.
  const std::size_t last = bounds->last == kNone ? size - 1 : std::min(bounds->last, size - 1);
  return {RangeAnswer::Kind::kPart, bounds->first, last - bounds->first + 1};
}

std::string content_range(const RangeAnswer& answer, std::size_t size) {
  // Whole and unsatisfiable answers both get the star form, which names only the body's size.
  if (answer.kind != RangeAnswer::Kind::kPart)
    return "bytes */" + std::to_string(size);
  return "bytes " + std::to_string(answer.offset) + "-" +
         std::to_string(answer.offset + answer.length - 1) + "/" + std::to_string(size);
}

}  // namespace mercavo::http
