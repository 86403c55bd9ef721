/*
 * Parses a request body in two steps: a bracket-depth scan of the raw text, then a parse with
 * exceptions off, so bad input becomes an error value.
 */
#include "json_body.h"

namespace mercavo::backend {

bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    // Brackets inside strings don't count. escaped skips the character after a backslash, so \"
    // does not end the string.
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // It returns at the first bracket past the limit: with a limit of 32, the 33rd unclosed '['
      // gives true.
      if (++depth > limit)
        return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::string too_deep_message() {
  return "JSON body nested too deeply (more than " + std::to_string(kMaxJsonDepth) +
         " levels of arrays and objects)";
}

Expected<nlohmann::json, JsonBodyError> parse_json_body(std::string_view text) {
  if (nests_deeper_than(text, kMaxJsonDepth))
    return fail(JsonBodyError::kTooDeep);
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded())
    return fail(JsonBodyError::kInvalid);
  return value;
}

}  // namespace mercavo::backend
