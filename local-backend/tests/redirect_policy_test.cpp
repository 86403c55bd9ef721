#include "redirect_policy.h"

#include <gtest/gtest.h>

namespace mercavo::backend {
namespace {

constexpr std::string_view kSite = "mercavo://app/";

TEST(RedirectPolicy, KeepsThePagesOwnOriginsOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"mercavo://app/auth/callback", "mercavo://app/auth/callback"},
      {"http://127.0.0.1:4173/reset-password", "http://127.0.0.1:4173/reset-password"},
      {"http://localhost:5173/auth/callback?next=/x",
       "http://localhost:5173/auth/callback?next=/x"},
      {"http://127.0.0.1", "http://127.0.0.1"},
      {"", kSite},
      {"https://evil.example/auth/callback", kSite},
      {"http://127.0.0.1.evil.example/", kSite},
      {"http://127.0.0.1@evil.example/", kSite},
      {"http://localhost:80:81/", kSite},
      {"mercavo://app.evil/", kSite},
      {"javascript:alert(1)", kSite},
  };
  for (const auto& [requested, expected] : cases) {
    EXPECT_EQ(accepted_redirect(requested, kSite), expected) << requested;
  }
}

TEST(RedirectPolicy, AddsQueryAndFragment) {
  EXPECT_EQ(with_query("mercavo://app/cb", "a=1"), "mercavo://app/cb?a=1");
  // An existing query is extended with '&', and any old fragment is dropped.
  EXPECT_EQ(with_query("mercavo://app/cb?x=2#old", "a=1"), "mercavo://app/cb?x=2&a=1");
  // with_fragment replaces the old fragment and keeps the query.
  EXPECT_EQ(with_fragment("http://127.0.0.1/r?x=1#old", "t=2"), "http://127.0.0.1/r?x=1#t=2");
}

}  // namespace
}  // namespace mercavo::backend
