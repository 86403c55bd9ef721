/*
 * Table tests for answer_range, which reads a Range header against a body size and chooses the
 * whole body, one part, or unsatisfiable, and for content_range, which writes the matching
 * Content-Range value.
 */
#include "byte_range.h"

#include <gtest/gtest.h>

namespace mercavo::http {
namespace {

using Kind = RangeAnswer::Kind;

struct Case {
  const char* header;
  std::size_t size;
  Kind kind;
  std::size_t offset;
  std::size_t length;
};

class ByteRange : public ::testing::TestWithParam<Case> {};

// For a part, offset plus length must stay within the body; for example, bytes=-100 on 2000 bytes
// gives offset 1900 and length 100.
TEST_P(ByteRange, IsAnsweredWithinTheBody) {
  const Case& c = GetParam();
  const RangeAnswer answer = answer_range(c.header, c.size);
  EXPECT_EQ(answer.kind, c.kind) << c.header;
  if (c.kind == Kind::kPart) {
    EXPECT_EQ(answer.offset, c.offset) << c.header;
    EXPECT_EQ(answer.length, c.length) << c.header;
    EXPECT_LE(answer.offset + answer.length, c.size) << c.header;
  }
}

// Suffix ranges count back from the end and clamp (bytes=-5000 gives all 2000 bytes), numbers too
// large for size_t clamp instead of overflowing, and unit case and spaces around "=" are
// tolerated.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteRange,
    ::testing::Values(
        Case{"", 2000, Kind::kWhole, 0, 0}, Case{"bytes=5-9", 2000, Kind::kPart, 5, 5},
        // Past the end: clamped, never more than the body.
        Case{"bytes=0-40460", 2000, Kind::kPart, 0, 2000},
        Case{"bytes=0-99999999999999999999999", 2000, Kind::kPart, 0, 2000},
        Case{"bytes=1999-", 2000, Kind::kPart, 1999, 1},
        Case{"bytes=-100", 2000, Kind::kPart, 1900, 100},
        Case{"bytes=-5000", 2000, Kind::kPart, 0, 2000},
        Case{"Bytes = 0-1", 2000, Kind::kPart, 0, 2},
        // Starting at or past the end: 416.
        Case{"bytes=2000-", 2000, Kind::kUnsatisfiable, 0, 0},
        Case{"bytes=99999999999999999999999-", 2000, Kind::kUnsatisfiable, 0, 0},
        Case{"bytes=-0", 2000, Kind::kUnsatisfiable, 0, 0},
        Case{"bytes=0-", 0, Kind::kUnsatisfiable, 0, 0},
        // Lists and anything malformed: the whole body, once.
        Case{"bytes=0-1,2-3", 2000, Kind::kWhole, 0, 0},
        Case{"bytes=0-1999,0-1999", 2000, Kind::kWhole, 0, 0},
        Case{"bytes=9-5", 2000, Kind::kWhole, 0, 0}, Case{"bytes=-", 2000, Kind::kWhole, 0, 0},
        Case{"bytes=+1-2", 2000, Kind::kWhole, 0, 0}, Case{"bytes=0x10-", 2000, Kind::kWhole, 0, 0},
        Case{"items=0-1", 2000, Kind::kWhole, 0, 0}, Case{"bytes 0-1", 2000, Kind::kWhole, 0, 0}));

// A part is named by inclusive first and last byte, so offset 5 with length 5 ends at byte 9; an
// unsatisfiable answer gives only the size.
TEST(ContentRange, NamesThePartOrTheSize) {
  EXPECT_EQ(content_range({RangeAnswer::Kind::kPart, 5, 5}, 2000), "bytes 5-9/2000");
  EXPECT_EQ(content_range({RangeAnswer::Kind::kUnsatisfiable}, 2000), "bytes */2000");
}

}  // namespace
}  // namespace mercavo::http
