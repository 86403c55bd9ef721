#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "expected.h"

namespace mercavo::backend {

/// The deepest nesting of arrays and objects a request body may have. The pages send two levels;
/// a value nested tens of thousands deep would overflow the stack when copied or turned back
/// into text.
inline constexpr int kMaxJsonDepth = 32;

enum class JsonBodyError {
  kInvalid,  // not JSON
  kTooDeep,  // nested deeper than kMaxJsonDepth
};

/// Parses a request body. The nesting is checked on the text first, so a too deep value is never
/// built.
Expected<nlohmann::json, JsonBodyError> parse_json_body(std::string_view text);

/// True when arrays and objects in `text` (read as JSON) nest deeper than `limit`.
bool nests_deeper_than(std::string_view text, int limit);

/// The message of a body refused for its nesting.
std::string too_deep_message();

}  // namespace mercavo::backend
