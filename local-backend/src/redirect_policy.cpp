/*
 * Chooses where an e-mail link may lead, and appends query or fragment text to such an address
 * after dropping any existing fragment.
 */
#include "redirect_policy.h"

#include <regex>

namespace mercavo::backend {

std::string accepted_redirect(std::string_view requested, std::string_view site_url) {
  static const std::regex kAllowed(
      R"((mercavo://app|http://(127\.0\.0\.1|localhost)(:[0-9]{1,5})?)(/[^\s\\]*)?)");
  if (!requested.empty() && std::regex_match(requested.begin(), requested.end(), kAllowed)) {
    return std::string(requested);
  }
  return std::string(site_url);
}

std::string with_query(std::string_view address, std::string_view query) {
  const std::string base(address.substr(0, address.find('#')));
  // E.g. ".../a?x=1#f" with "b=2" gives ".../a?x=1&b=2".
  return base + (base.find('?') == std::string::npos ? "?" : "&") + std::string(query);
}

std::string with_fragment(std::string_view address, std::string_view fragment) {
  return std::string(address.substr(0, address.find('#'))) + "#" + std::string(fragment);
}

}  // namespace mercavo::backend
