#include "request_head.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "byte_range.h"

namespace mercavo::http {
namespace {

constexpr std::string_view kRange = "range";
// A single range needs "bytes=" and two numbers; a longer value is not one we honour.
constexpr std::size_t kMaxRangeValue = 64;

/// The value of a "Range:" header line, or nothing for any other line.
bool is_range_line(std::string_view line, std::string_view& value) {
  const auto colon = line.find(':');
  if (colon != kRange.size())
    return false;
  const bool named = std::equal(kRange.begin(), kRange.end(), line.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
  if (named)
    value = line.substr(colon + 1);
  return named;
}

}  // namespace

std::size_t head_end(std::string_view data) {
  const auto blank = data.find("\r\n\r\n");
  return blank == std::string_view::npos ? blank : blank + 4;
}

std::string head_with_usable_range(std::string_view head) {
  // Lines with their CRLF; the request line is never a header.
  std::vector<std::string_view> lines;
  std::vector<bool> range_lines;
  std::size_t usable = 0;
  std::size_t ranges = 0;
  for (std::size_t start = 0; start < head.size();) {
    const auto end = head.find("\r\n", start);
    const auto stop = end == std::string_view::npos ? head.size() : end + 2;
    const std::string_view line = head.substr(start, stop - start);
    std::string_view value;
    const bool is_range = !lines.empty() && is_range_line(line, value);
    if (is_range) {
      ++ranges;
      value.remove_suffix(value.ends_with("\r\n") ? 2 : 0);
      usable += value.size() <= kMaxRangeValue && is_single_range(value) ? 1 : 0;
    }
    lines.push_back(line);
    range_lines.push_back(is_range);
    start = stop;
  }
  const bool keep = ranges == 1 && usable == 1;
  std::string out;
  out.reserve(head.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!range_lines[i] || keep)
      out += lines[i];
  }
  return out;
}

}  // namespace mercavo::http
