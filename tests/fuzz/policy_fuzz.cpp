// Policy assembly: parsing any text and adding sources gives a policy whose text parses back to
// itself, with no source listed twice by add_source_once.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "policy.h"

using mercavo::store::Policy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is a policy text, then after a NUL byte a directive and a source to add.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto cut = input.find('\0');
  const std::string_view text = input.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  const auto space = rest.find(' ');
  const std::string_view directive = rest.substr(0, space);
  const std::string_view source = space == std::string_view::npos ? "" : rest.substr(space + 1);

  Policy policy = Policy::parse(text);
  const std::string once = policy.to_string();
  FUZZ_CHECK(Policy::parse(once).to_string() == once);

  // Only names and sources without separators can survive a round trip as themselves.
  auto is_word = [](std::string_view word) {
    return !word.empty() && word.find_first_of(" \t\n\r\f;") == std::string_view::npos;
  };
  if (!is_word(directive) || !is_word(source))
    return 0;
  auto listed = [&] {
    const auto& sources = policy.sources(directive);
    return std::count(sources.begin(), sources.end(), std::string(source));
  };
  policy.add_source_once(directive, source);
  const auto after_first = listed();
  FUZZ_CHECK(after_first >= 1);
  policy.add_source_once(directive, source);
  FUZZ_CHECK(listed() == after_first);
  const std::string added = policy.to_string();
  FUZZ_CHECK(Policy::parse(added).to_string() == added);
  FUZZ_CHECK(Policy::parse(added).has(directive));
  return 0;
}
