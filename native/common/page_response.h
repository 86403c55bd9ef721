#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mercavo {

/// The answer to one page request: what the content store makes and what the platform's scheme
/// handler (or mercavo-serve) sends, one type so nothing is copied field by field in between.
struct PageResponse {
  int status = 200;
  std::string content_type;
  /// Extra headers: the policy of a page document, or the CORS origin of a failure.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

}  // namespace mercavo
