/*
 * Tests AssetHandler on two stores: the page set built into the executable, and a one-entry
 * brotli-compressed store built in the test. Helpers build a handler from the embedded store with
 * the fixed policy text and the window origin, read one header from a response by name, and parse
 * the Content-Security-Policy header into per-directive source lists. The tests check how routes
 * resolve, that escapes are decoded before the lookup, and how errors are answered. They also
 * check content types by file kind, per-request style and script nonces, and the order in which
 * script-src sources are assembled.
 */
#include "asset_handler.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <regex>

#include "mercavo/settings.h"
#include "policy.h"

namespace mercavo::store {
namespace {

// The expected Access-Control-Allow-Origin value; every handler here is built with it, so error
// answers can be checked against it too.
const std::string kOrigin(settings::kWindowOrigin);

// Builds a new handler on each call, from the embedded store and the policy text made from the
// configured sources.
AssetHandler embedded_handler() {
  return AssetHandler(embedded_store(), fixed_policy_text(configured_policy_sources()), kOrigin);
}

// Returns the value of the first header whose key compares equal to name, or an empty string when
// none does, so a missing header and an empty one look the same to callers.
std::string header(const AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name)
      return value;
  }
  return {};
}

// A response with no policy header is parsed from the empty string that header() returns for it.
std::vector<std::string> directive_sources(const AssetResponse& response, std::string_view name) {
  return Policy::parse(header(response, "Content-Security-Policy")).sources(name);
}

// True when some element of list equals item.
bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// ---- The page set built into the executable.

TEST(EmbeddedStore, RoutePathsResolveToTheirDocumentWithItsPolicy) {
  // The explicit index path is the reference: every route form below must end up with exactly its
  // script-src list.
  const auto handler = embedded_handler();
  const auto reference = handler.handle("/login/index.html");
  ASSERT_EQ(reference.status, 200);
  // Bare, slash-ended and explicit-index forms of one route, plus nested routes, must all resolve
  // to an HTML page.
  for (const char* path : {"/login", "/login/", "/login/index.html", "/dashboard/",
                           "/register/business", "/supplier/settings/"}) {
    SCOPED_TRACE(path);
    const auto response = handler.handle(path);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "text/html");
    EXPECT_NE(response.body.find("<html lang=\"es\">"), std::string::npos);
    const auto scripts = directive_sources(response, "script-src");
    EXPECT_EQ(scripts, directive_sources(reference, "script-src"));
    // The fixed sources survive the per-page additions.
    EXPECT_TRUE(contains(scripts, std::string(settings::kCspPaymentScript)));
    EXPECT_TRUE(contains(scripts, std::string(settings::kCspMapsApi)));
    EXPECT_TRUE(contains(scripts, "'unsafe-eval'"));
    // These pages get no style-src directive; only the 404 page below carries one.
    EXPECT_FALSE(Policy::parse(header(response, "Content-Security-Policy")).has("style-src"));
  }
}

// Each failing path answers 500 with a body naming the normalised key: "/" becomes index.html, the
// trailing slash is trimmed, and %6F decodes to "o" before the lookup.
TEST(EmbeddedStore, UnknownPathsFailWithTheNormalisedPath) {
  const auto handler = embedded_handler();
  struct Case {
    const char* path;
    const char* body;
  };
  for (const auto& [path, body] :
       {Case{"/", "asset not found: index.html"}, Case{"/nope", "asset not found: nope"},
        Case{"/nope/", "asset not found: nope"}, Case{"/n%6Fpe", "asset not found: nope"}}) {
    SCOPED_TRACE(path);
    const auto response = handler.handle(path);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, body);
    // Error answers still carry the allowed origin, but no policy header.
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), kOrigin);
    EXPECT_EQ(header(response, "Content-Security-Policy"), "");
  }
}

TEST(EmbeddedStore, EscapedPathsAreDecodedBeforeTheLookup) {
  const auto handler = embedded_handler();
  // %2F and %2f both decode to "/" and %6C decodes to "l", so these paths reach auth/callback,
  // login and register/business.
  for (const char* path : {"/auth%2Fcallback/", "/%6Cogin/", "/register%2fbusiness"}) {
    SCOPED_TRACE(path);
    const auto response = handler.handle(path);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "text/html");
  }
}

// The 404 page's style-src is exactly 'self' plus one nonce, and that nonce is the digits written
// into its style tag in place of kStyleNoncePlaceholder.
TEST(EmbeddedStore, NotFoundDocumentCarriesOneStyleNonceMatchingItsPolicy) {
  const auto response = embedded_handler().handle("/404.html");
  ASSERT_EQ(response.status, 200);
  const auto styles = directive_sources(response, "style-src");
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0], "'self'");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(response.body, match, std::regex("<style nonce=\"(\\d+)\">")));
  EXPECT_EQ(styles[1], "'nonce-" + match[1].str() + "'");
  // The placeholder must be gone from the body once the nonce has been substituted.
  EXPECT_EQ(response.body.find(kStyleNoncePlaceholder), std::string::npos);
  // A fresh nonce on every request.
  EXPECT_NE(directive_sources(embedded_handler().handle("/404.html"), "style-src")[1], styles[1]);
}

TEST(EmbeddedStore, ContentTypesByKind) {
  const auto handler = embedded_handler();
  struct Case {
    std::string path;
    const char* type;
  };
  // Fixed cases cover extensionless image routes, svg, html and a font; the loop adds every .js
  // and .css key in the embedded store, so new bundles are checked without editing this list.
  std::vector<Case> cases = {{"/icon", "image/png"},
                             {"/opengraph-image", "image/png"},
                             {"/mercavo-icon.png", "image/png"},
                             {"/mercavo-icon.svg", "image/svg+xml"},
                             {"/404.html", "text/html"},
                             {"/_app/fonts/inter-latin-wght-normal.woff2", "font/woff2"}};
  for (const auto& entry : embedded_store().entries) {
    if (entry.key.ends_with(".js"))
      cases.push_back({std::string(entry.key), "text/javascript"});
    if (entry.key.ends_with(".css"))
      cases.push_back({std::string(entry.key), "text/css"});
  }
  for (const auto& [path, type] : cases) {
    SCOPED_TRACE(path);
    const auto response = handler.handle(path);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, type);
    // Only HTML answers carry a policy header; comparing against "" turns that presence into a
    // bool to match ends_with(".html").
    EXPECT_EQ(header(response, "Content-Security-Policy") != "", path.ends_with(".html"));
  }
}

// ---- Policy assembly on a small store made here.

std::string brotli(std::string_view text) {
  // Sized to the encoder's worst case plus slack. size is both in and out: the capacity goes in,
  // the compressed length comes out, and resize then trims to it.
  std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

TEST(PagePolicy, ScriptSourcesAreSelfNoncesGlobalHashesThenPageHashes) {
  // Two inline scripts with the script nonce placeholder; the handler must give each one its own
  // nonce.
  const std::string html =
      "<script nonce=\"__MERCAVO_SCRIPT_NONCE__\">a()</script>"
      "<script nonce=\"__MERCAVO_SCRIPT_NONCE__\">b()</script>";
  const std::string compressed = brotli(html);
  // The third field is given the uncompressed length of the page.
  const StoreEntry entries[] = {
      {"/p/index.html",
       {reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size()},
       html.size()}};
  const std::string_view globals[] = {"'sha256-G1'", "'sha256-G2'"};
  const std::string_view page[] = {"'sha256-P1'"};
  const PageScriptHashes pages[] = {{"/p/index.html", page}};
  // Global hashes apply to every page; per-page hashes are matched to an entry by its key.
  const StoreData data{entries, globals, pages};

  // A custom base policy: its existing script-src source stays first, and everything the handler
  // adds comes after it.
  const AssetHandler handler(data, "default-src 'none'; script-src https://js.example;", kOrigin);
  const auto response = handler.handle("/p");
  ASSERT_EQ(response.status, 200);
  const auto scripts = directive_sources(response, "script-src");
  // 7 = 1 base source + 'self' + 2 nonces (one per script tag) + 2 global hashes + 1 page hash.
  ASSERT_EQ(scripts.size(), 7u);
  EXPECT_EQ(scripts[0], "https://js.example");
  EXPECT_EQ(scripts[1], "'self'");
  EXPECT_TRUE(scripts[2].starts_with("'nonce-"));
  EXPECT_TRUE(scripts[3].starts_with("'nonce-"));
  EXPECT_NE(scripts[2], scripts[3]);
  EXPECT_EQ(scripts[4], "'sha256-G1'");
  EXPECT_EQ(scripts[5], "'sha256-G2'");
  EXPECT_EQ(scripts[6], "'sha256-P1'");
  // Each nonce in the policy is the one written into the document.
  for (int i : {2, 3}) {
    // Strips the 7-character prefix (quote plus "nonce-") and the closing quote, so "'nonce-123'"
    // yields "123".
    const std::string nonce = scripts[i].substr(7, scripts[i].size() - 8);
    EXPECT_NE(response.body.find("nonce=\"" + nonce + "\""), std::string::npos);
  }
}

}  // namespace
}  // namespace mercavo::store
