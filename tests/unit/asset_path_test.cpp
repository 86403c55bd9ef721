/*
 * Table tests for normalise_path, which drops the leading and trailing slash, maps an empty or
 * root path to index.html, and percent-decodes, turning bytes that are not valid UTF-8 into
 * U+FFFD; they also cover the order in which candidate_keys tries lookup keys.
 */
#include "asset_path.h"

#include <gtest/gtest.h>

namespace mercavo::store {
namespace {

struct PathCase {
  const char* request;
  const char* normalised;
};

// gtest uses this to print the request path in failure output instead of the raw struct bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.request;
}

class NormalisePath : public testing::TestWithParam<PathCase> {};

TEST_P(NormalisePath, DecodesAndTrims) {
  EXPECT_EQ(normalise_path(GetParam().request), GetParam().normalised);
}

// Escapes that are cut off or not hex stay as written. Invalid decoded UTF-8 becomes U+FFFD: a
// truncated sequence yields one, an overlong pair two, and an encoded surrogate three.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalisePath,
    testing::Values(PathCase{"/", "index.html"}, PathCase{"", "index.html"},
                    PathCase{"/login", "login"}, PathCase{"/login/", "login"},
                    PathCase{"/login/index.html", "login/index.html"},
                    PathCase{"/auth%2Fcallback", "auth/callback"},  // escaped slash
                    PathCase{"/%6C%6fgin/", "login"},               // escaped letters, any case
                    PathCase{"/a%20b", "a b"}, PathCase{"/100%", "100%"},  // cut-off escape kept
                    PathCase{"/x%zz", "x%zz"},              // not hex: kept as written
                    PathCase{"/%FF", "\xEF\xBF\xBD"},       // byte that never starts UTF-8
                    PathCase{"/a%E2%82", "a\xEF\xBF\xBD"},  // truncated sequence: one U+FFFD
                    PathCase{"/%C3%A1", "\xC3\xA1"},        // valid two-byte sequence
                    PathCase{"/%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong form
                    PathCase{"/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));  // surrogate

// A normalised path is tried as a file, then with .html, then as a folder index, and finally falls
// back to the root index.
TEST(CandidateKeys, TriesFileHtmlFolderThenRootIndex) {
  const auto keys = candidate_keys("login");
  EXPECT_EQ(keys[0], "/login");
  EXPECT_EQ(keys[1], "/login.html");
  EXPECT_EQ(keys[2], "/login/index.html");
  EXPECT_EQ(keys[3], "/index.html");
}

}  // namespace
}  // namespace mercavo::store
