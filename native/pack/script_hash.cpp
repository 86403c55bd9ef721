/*
 * Builds the hash source for a script and finds inline script bodies by a case-insensitive scan of
 * raw HTML text. inline_scripts walks from each "<script" to its '>' and then to the next
 * "</script", returning views into the caller's html, so that text must outlive the result.
 * has_src_attribute looks only at the text between "<script" and '>'.
 */
#include "script_hash.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace mercavo::pack {
namespace {

bool iequals_at(std::string_view text, size_t at, std::string_view word) {
  if (text.size() < at + word.size())
    return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only the text side is folded to lower case, so `word` must already be lower case.
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
      return false;
  }
  return true;
}

size_t ifind(std::string_view text, std::string_view word, size_t from) {
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    if (iequals_at(text, i, word))
      return i;
  }
  return std::string_view::npos;
}

// True if the start tag's attribute text names a src attribute.
bool has_src_attribute(std::string_view attributes) {
  for (size_t at = ifind(attributes, "src", 0); at != std::string_view::npos;
       at = ifind(attributes, "src", at + 3)) {
    // Requiring a space or the start before "src" keeps names such as "data-src" from matching.
    const bool starts_word =
        at == 0 || std::isspace(static_cast<unsigned char>(attributes[at - 1]));
    // Past the end counts as a space, so a bare "src" at the end of the attributes still matches.
    const char next = at + 3 < attributes.size() ? attributes[at + 3] : ' ';
    if (starts_word && (next == '=' || std::isspace(static_cast<unsigned char>(next))))
      return true;
  }
  return false;
}

}  // namespace

std::string script_hash_source(std::string_view bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  unsigned int digest_size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digest_size, EVP_sha256(), nullptr);
  // SHA-256 gives 32 bytes: 4 * ((32 + 2) / 3) = 44 Base64 characters, plus the terminating NUL
  // that EVP_EncodeBlock writes.
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
  const int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest_size));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), length) + "'";
}

std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  size_t at = 0;
  while ((at = ifind(html, "<script", at)) != std::string_view::npos) {
    const size_t tag_end = html.find('>', at);
    if (tag_end == std::string_view::npos)
      break;
    // 7 is the length of "<script"; the view runs from there up to, not including, '>'.
    const std::string_view attributes = html.substr(at + 7, tag_end - at - 7);
    const size_t close = ifind(html, "</script", tag_end + 1);
    if (close == std::string_view::npos)
      break;
    const std::string_view body = html.substr(tag_end + 1, close - tag_end - 1);
    if (!has_src_attribute(attributes) && !body.empty())
      scripts.push_back(body);
    // 8 is the length of "</script"; the next search starts just past it.
    at = close + 8;
  }
  return scripts;
}

}  // namespace mercavo::pack
