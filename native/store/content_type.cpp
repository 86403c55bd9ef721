/*
 * Picks a content type for a store entry. Byte signatures are checked first, so they win over any
 * extension; the key's extension is then matched in table order, and a generic binary type is the
 * fallback.
 */
#include "content_type.h"

#include <array>
#include <utility>

namespace mercavo::store {
namespace {

bool starts_with(std::span<const uint8_t> bytes, std::string_view prefix, size_t offset = 0) {
  // The length check includes the offset, so a short body is never read past its end.
  if (bytes.size() < offset + prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[offset + i] != static_cast<uint8_t>(prefix[i]))
      return false;
  }
  return true;
}

std::string_view sniff(std::span<const uint8_t> bytes) {
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n"))
    return "image/png";
  // WebP needs both the container tag at the start and the format tag eight bytes in.
  if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8))
    return "image/webp";
  if (starts_with(bytes, "wOF2"))
    return "font/woff2";
  return {};
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kByExtension{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".txt", "text/plain"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
}};

}  // namespace

std::string_view content_type_for(std::string_view key, std::span<const uint8_t> bytes) {
  if (const auto sniffed = sniff(bytes); !sniffed.empty())
    return sniffed;
  for (const auto& [extension, type] : kByExtension) {
    if (key.ends_with(extension))
      return type;
  }
  return "application/octet-stream";
}

}  // namespace mercavo::store
