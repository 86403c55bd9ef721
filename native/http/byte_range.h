#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mercavo::http {

/// How to answer a request's Range header for a body of a known size.
struct RangeAnswer {
  enum class Kind {
    kWhole,          // no usable range: the whole body, 200
    kPart,           // one range within the body: 206 with those bytes
    kUnsatisfiable,  // one range that starts past the end: 416
  };
  Kind kind = Kind::kWhole;
  std::size_t offset = 0;
  std::size_t length = 0;
};

/// Only one range is honoured ("bytes=a-b", "bytes=a-" or "bytes=-n"); a list of ranges or a
/// malformed header is ignored, as a server may, so one request never multiplies the body. The
/// range is clamped to the body.
RangeAnswer answer_range(std::string_view header, std::size_t size);

/// True when the header names exactly one well-formed range, whatever the body's size.
bool is_single_range(std::string_view header);

/// The Content-Range value: "bytes a-b/size" for a part, "bytes */size" otherwise.
std::string content_range(const RangeAnswer& answer, std::size_t size);

}  // namespace mercavo::http
