#include "address_pattern.h"

#include <regex>

namespace mercavo::app {

bool is_openable_address(std::string_view address) {
  // ECMAScript \w is ASCII only; resolved hrefs are ASCII anyway (punycode hosts, escaped
  // paths). "." stops at line breaks, so an address with one never matches as a whole.
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                                  std::regex::ECMAScript | std::regex::optimize);
  return std::regex_match(address.begin(), address.end(), pattern);
}

}  // namespace mercavo::app
