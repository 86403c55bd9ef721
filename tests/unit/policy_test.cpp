/*
 * Tests the content security policy text built from configured sources, and the Policy type that
 * parses, edits and writes it back. fixed_policy_text lays out directives and their sources in a
 * set order, and adds a loopback backend and a maps loader's origin when they are configured.
 * Policy::parse followed by to_string evens out spacing and drops empty segments.
 */
#include "policy.h"

#include <gtest/gtest.h>

namespace mercavo::store {
namespace {

// The last two entries do not appear anywhere in the expected text below.
PolicySources hosted() {
  return {"https://*.supabase.co",       "wss://*.supabase.co",
          "https://*.stripe.com",        "https://api.stripe.com",
          "https://js.stripe.com",       "https://hooks.stripe.com",
          "https://fonts.gstatic.com",   "https://fonts.googleapis.com",
          "https://*.googleapis.com",    "https://*.gstatic.com",
          "https://maps.googleapis.com", "https://maps.gstatic.com",
          "https://abc.supabase.co",     "https://maps.googleapis.com/maps/api/js"};
}

// The comparison is exact, so any change to directive order, source order or separators fails this
// test.
TEST(FixedPolicy, ListsDirectivesAndSourcesInOrder) {
  EXPECT_EQ(fixed_policy_text(hosted()),
            "default-src 'self' https://*.supabase.co https://*.stripe.com https://api.stripe.com "
            "wss://*.supabase.co https://fonts.gstatic.com https://fonts.googleapis.com "
            "https://*.googleapis.com https://*.gstatic.com 'unsafe-inline' 'unsafe-eval'; "
            "img-src 'self' data: blob: https: http:; media-src 'self' blob: https:; "
            "script-src 'self' https://js.stripe.com https://maps.googleapis.com 'unsafe-inline' "
            "'unsafe-eval'; frame-src https://js.stripe.com https://hooks.stripe.com "
            "https://*.stripe.com; connect-src 'self' https://*.supabase.co wss://*.supabase.co "
            "https://api.stripe.com https://*.stripe.com https://maps.googleapis.com "
            "https://maps.gstatic.com;");
}

TEST(FixedPolicy, LoopbackBackendIsListedBesideTheBackendKinds) {
  auto sources = hosted();
  sources.backend_url = "http://127.0.0.1:54321";
  const Policy policy = Policy::parse(fixed_policy_text(sources));
  for (const char* directive : {"default-src", "connect-src"}) {
    const auto& list = policy.sources(directive);
    EXPECT_NE(std::find(list.begin(), list.end(), "http://127.0.0.1:54321"), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), "ws://127.0.0.1:54321"), list.end());
  }
  sources.backend_url = "http://example.org:54321";
  EXPECT_EQ(fixed_policy_text(sources).find("example.org"), std::string::npos);
}

TEST(FixedPolicy, AdmitsTheScriptsOfTheConfiguredMapsLoader) {
  auto sources = hosted();
  sources.maps_loader = "http://127.0.0.1:54321/maps/api/js";
  const Policy policy = Policy::parse(fixed_policy_text(sources));
  // A loader on a new origin adds only that origin, with its path dropped, after the fixed script
  // sources and before the keywords.
  EXPECT_EQ(
      policy.sources("script-src"),
      (std::vector<std::string>{"'self'", "https://js.stripe.com", "https://maps.googleapis.com",
                                "http://127.0.0.1:54321", "'unsafe-inline'", "'unsafe-eval'"}));

  // The service's own loader is already listed; an address that is no web origin adds nothing.
  for (const char* loader :
       {"https://maps.googleapis.com/maps/api/js?v=3", "", "javascript:alert(1)"}) {
    sources.maps_loader = loader;
    // Five is the fixed list: 'self', the two hosted script origins, and the two keywords.
    EXPECT_EQ(Policy::parse(fixed_policy_text(sources)).sources("script-src").size(), 5u) << loader;
  }
}

// Parsing drops extra spaces and empty segments. add_source_once skips a duplicate while
// add_source appends, and to_string writes directives in first-seen order, each ending in a
// semicolon.
TEST(Policy, ParsesAddsAndWritesBack) {
  Policy policy = Policy::parse("  default-src 'self' ;;img-src  data: ;");
  policy.add_source_once("script-src", "'self'");
  policy.add_source_once("script-src", "'self'");
  policy.add_source("img-src", "blob:");
  EXPECT_EQ(policy.to_string(), "default-src 'self'; img-src data: blob:; script-src 'self';");
  EXPECT_FALSE(policy.has("style-src"));
}

}  // namespace
}  // namespace mercavo::store
