#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mercavo::http {

/// Where a request's head (request line and headers) ends in `data`: the offset just past its
/// blank line, or npos while it is incomplete.
std::size_t head_end(std::string_view data);

/// The head without its Range header lines unless there is exactly one, short, naming one
/// well-formed range: the HTTP library's own range parser recurses once per character (a long
/// value overflows the stack) and answers a list with the whole body once per range, so it never
/// sees anything else.
std::string head_with_usable_range(std::string_view head);

}  // namespace mercavo::http
