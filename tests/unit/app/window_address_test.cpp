/*
 * Tests window_address, loggable_address and the store's route table. window_address turns an
 * address given at start into the address the window loads, or an error, checked against the own
 * origin and a route table. Scheme and host must match the origin, ignoring case, with no user or
 * port. The path must be one of the routes exactly as written or missing only its trailing slash,
 * which is then added. loggable_address shortens an address for logs.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "route_table.h"
#include "window_address.h"

namespace mercavo::app {
namespace {

// Every route ends in a slash. An address path without it, such as "/login", is matched and given
// the slash.
constexpr std::array<std::string_view, 4> kRoutes{"/auth/callback/", "/dashboard/", "/login/",
                                                  "/reset-password/"};
constexpr WindowOrigin kOrigin{"mercavo", "app"};

struct AddressCase {
  std::string_view text;
  /// What the window loads; empty when the address is refused.
  std::string_view loaded;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class WindowAddress : public testing::TestWithParam<AddressCase> {};

// A refused address must carry a non-empty message. When a refused case is wrongly accepted, the
// accepted value is printed.
TEST_P(WindowAddress, TakesOnlyRoutesOfTheOwnOrigin) {
  const auto result = window_address(GetParam().text, kOrigin, kRoutes);
  if (GetParam().loaded.empty()) {
    ASSERT_FALSE(result.ok()) << result.value();
    EXPECT_FALSE(result.error().message.empty());
  } else {
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value(), GetParam().loaded);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowAddress,
    testing::Values(
        // The e-mail links: query and fragment travel as they came, the path becomes canonical.
        AddressCase{"mercavo://app/auth/callback?token_hash=pkce_1&type=signup",
                    "mercavo://app/auth/callback/?token_hash=pkce_1&type=signup"},
        AddressCase{"mercavo://app/auth/callback/?next=%2Fpos&token_hash=a&type=signup",
                    "mercavo://app/auth/callback/?next=%2Fpos&token_hash=a&type=signup"},
        AddressCase{"mercavo://app/reset-password#access_token=x.y.z&type=recovery",
                    "mercavo://app/reset-password/#access_token=x.y.z&type=recovery"},
        AddressCase{"mercavo://app/login#a?b", "mercavo://app/login/#a?b"},
        AddressCase{"mercavo://app/dashboard/", "mercavo://app/dashboard/"},
        // Scheme and host are case-insensitive; the path is not.
        AddressCase{"MERCAVO://App/login/", "mercavo://app/login/"},
        AddressCase{"mercavo://app/Login/", ""},
        // Another scheme, host, user or port.
        AddressCase{"https://app/login/", ""}, AddressCase{"mercavox://app/login/", ""},
        AddressCase{"mercavo://evil/login/", ""}, AddressCase{"mercavo://app.evil/login/", ""},
        AddressCase{"mercavo://user@app/login/", ""}, AddressCase{"mercavo://app:80/login/", ""},
        AddressCase{"mercavo:///login/", ""}, AddressCase{"mercavo:app/login/", ""},
        AddressCase{"mercavo:/login/", ""},
        // Paths outside the route table, or not plainly one of its routes.
        AddressCase{"mercavo://app", ""}, AddressCase{"mercavo://app/", ""},
        AddressCase{"mercavo://app?token_hash=a", ""}, AddressCase{"mercavo://app/404.html", ""},
        AddressCase{"mercavo://app/login//", ""}, AddressCase{"mercavo://app/x/../login/", ""},
        AddressCase{"mercavo://app/log%69n/", ""}, AddressCase{"mercavo://app/_app/app.js", ""},
        // Not an address at all, or one with blanks and control characters.
        AddressCase{"", ""}, AddressCase{"--help", ""}, AddressCase{"/login/", ""},
        AddressCase{"mercavo://app/login/ x", ""}, AddressCase{"mercavo://app/login/\n", ""},
        AddressCase{"mercavo://app/login/?a=\x7f", ""}));

// kMaxWindowAddress is the longest length accepted. The base is 23 characters, so padding with
// kMaxWindowAddress − 23 'x's reaches the limit exactly and passes, and one more character fails.
TEST(WindowAddressLength, RefusesAnOverlongAddress) {
  const std::string base = "mercavo://app/login/?a=";
  EXPECT_TRUE(
      window_address(base + std::string(kMaxWindowAddress - base.size(), 'x'), kOrigin, kRoutes)
          .ok());
  EXPECT_FALSE(
      window_address(base + std::string(kMaxWindowAddress - base.size() + 1, 'x'), kOrigin, kRoutes)
          .ok());
}

// The address is cut at its first '?' or '#' and an ellipsis is added, so tokens stay out of logs.
// Control characters such as newline and ESC become '?'. Long text is cut to 120 characters plus
// the ellipsis, which is counted by its byte size, not as one character.
TEST(LoggableAddress, LeavesTokensAndControlCharactersOut) {
  EXPECT_EQ(loggable_address("mercavo://app/auth/callback?token_hash=secret"),
            "mercavo://app/auth/callback…");
  EXPECT_EQ(loggable_address("https://evil.example/x#access_token=secret"),
            "https://evil.example/x…");
  EXPECT_EQ(loggable_address("a\nb\x1b"), "a?b?");
  EXPECT_EQ(loggable_address(std::string(500, 'x')).size(), 120 + std::string("…").size());
}

// is_route needs an exact match. Routes end in a slash, so "/auth/callback" without one is not a
// route, and neither are the root or the 404 pages.
TEST(RouteTable, HoldsTheLocalAndBridgedRoutesOnly) {
  const auto routes = store::route_paths();
  for (std::string_view route : {"/desktop-start/", "/auth/callback/", "/reset-password/",
                                 "/dashboard/", "/supplier/settings/"}) {
    EXPECT_TRUE(store::is_route(routes, route)) << route;
  }
  for (std::string_view other : {"/404.html", "/404/index.html", "/", "/auth/callback"})
    EXPECT_FALSE(store::is_route(routes, other)) << other;
}

}  // namespace
}  // namespace mercavo::app
