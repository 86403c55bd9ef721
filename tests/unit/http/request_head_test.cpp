/*
 * Tests head_end, which finds where a CRLF-terminated request head ends, and
 * head_with_usable_range, which removes Range headers unless exactly one well-formed single byte
 * range is present.
 */
#include "request_head.h"

#include <gtest/gtest.h>

namespace mercavo::http {
namespace {

TEST(RequestHead, EndsAfterTheBlankLine) {
  const std::string head = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  // The result is the offset just past the blank line, where the body starts; a head with no blank
  // line, or with bare LF line ends, gives npos.
  EXPECT_EQ(head_end(head + "body"), head.size());
  EXPECT_EQ(head_end("GET / HTTP/1.1\r\nHost: x\r\n"), std::string::npos);
  EXPECT_EQ(head_end("GET / HTTP/1.1\n\n"), std::string::npos);
}

TEST(RequestHead, KeepsOnlyASingleWellFormedRange) {
  const std::string start = "GET /styles.css HTTP/1.1\r\nHost: x\r\n";
  struct Case {
    std::string ranges;
    bool kept;
  } cases[] = {
      {"Range: bytes=0-99\r\n", true},
      {"range:bytes=-5\r\n", true},
      {"Range: bytes=0-1,2-3\r\n", false},
      {"Range: bytes=0-1\r\nRange: bytes=2-3\r\n", false},
      {"Range: bytes=" + std::string(20000, '0') + "-\r\n", false},
      {"Range: bytes=0-1" + std::string(20000, ',') + "\r\n", false},
      {"Range: pages=1-2\r\n", false},
  };
  for (const auto& c : cases) {
    const std::string head = start + c.ranges + "Accept: */*\r\n\r\n";
    // A dropped Range line is removed whole and the rest of the head is kept byte for byte; the
    // name matches in any case, and the space after the colon is optional.
    const std::string expected = c.kept ? head : start + "Accept: */*\r\n\r\n";
    EXPECT_EQ(head_with_usable_range(head), expected) << c.ranges.substr(0, 40);
  }
}

// Only a header named exactly Range is touched; the same text in the path or in X-Range, Ranges or
// If-Range is left as it is.
TEST(RequestHead, LeavesOtherHeadersAndTheRequestLineAlone) {
  const std::string head =
      "GET /range:x HTTP/1.1\r\nX-Range: bytes=0-1,2-3\r\nRanges: a\r\nIf-Range: \"e\"\r\n\r\n";
  EXPECT_EQ(head_with_usable_range(head), head);
}

}  // namespace
}  // namespace mercavo::http
