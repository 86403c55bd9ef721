/*
 * Checks an address handed to the window and rebuilds it in canonical form. It tests the length,
 * forbidden bytes, a case-insensitive scheme and host match, and a path that must be a known
 * route, then rejoins the origin's scheme and host with the path and keeps the query and fragment.
 * loggable_address gives a shortened form with control bytes replaced, for stderr.
 */
#include "window_address.h"

#include <algorithm>
#include <cctype>

#include "route_table.h"

namespace mercavo::app {
namespace {

constexpr std::size_t kLoggedBytes = 120;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Blanks and control characters never belong in an address a browser or mail client passes on.
bool has_forbidden_byte(std::string_view text) {
  return std::ranges::any_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space (0x20) is forbidden along with all C0 controls and DEL.
    return byte <= 0x20 || byte == 0x7f;
  });
}

platform::Error refused(std::string reason) {
  return platform::Error{std::move(reason)};
}

}  // namespace

platform::Result<std::string> window_address(std::string_view text, WindowOrigin origin,
                                             std::span<const std::string_view> routes) {
  if (text.size() > kMaxWindowAddress)
    return refused("the address is too long");
  if (text.empty() || has_forbidden_byte(text))
    return refused("the address is empty or holds blanks or control characters");
  const auto colon = text.find(':');
  // Only the first colon counts; an address without one has no scheme.
  if (colon == std::string_view::npos || !equal_ignoring_case(text.substr(0, colon), origin.scheme))
    return refused("not an address of this app's scheme");
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//"))
    return refused("the address names no host");
  rest.remove_prefix(2);
  // The host runs to the first '/', '?' or '#', or to the end of the text.
  const auto host_end = std::min(rest.find_first_of("/?#"), rest.size());
  if (!equal_ignoring_case(rest.substr(0, host_end), origin.host))
    return refused("not an address of this app's host");
  rest.remove_prefix(host_end);

  const auto path_end = std::min(rest.find_first_of("?#"), rest.size());
  std::string path(rest.substr(0, path_end));
  if (!path.ends_with('/'))
    path += '/';
  if (!store::is_route(routes, path))
    return refused("the path is not a route of this app");
  // The scheme and host come from the origin, so the result is in their spelling, not the case the
  // caller used.
  return std::string(origin.scheme) + "://" + std::string(origin.host) + path +
         std::string(rest.substr(path_end));
}

std::string loggable_address(std::string_view text) {
  // Cut at the query or fragment, or at 120 bytes, whichever comes first.
  std::string shown(text.substr(0, std::min(text.find_first_of("?#"), kLoggedBytes)));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    // Unlike the address check, a space is kept here; only control bytes and DEL become '?'.
    if (byte < 0x20 || byte == 0x7f)
      c = '?';
  }
  // The ellipsis marks any shortening, a dropped query included.
  if (shown.size() < text.size())
    shown += "…";
  return shown;
}

}  // namespace mercavo::app
