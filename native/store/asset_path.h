#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mercavo::store {

/// Percent-decodes a URL path. Escapes that do not form two hex digits stay as written; byte
/// sequences that are not valid UTF-8 become U+FFFD, one per maximal invalid subpart.
std::string percent_decode(std::string_view path);

/// The normalised form of a request path: decoded, one trailing "/" removed, then the leading "/"
/// dropped; the empty path becomes "index.html". "/login/" → "login", "/" → "index.html". The
/// not-found answer names the path in this form ("asset not found: login"), which is why the
/// slash goes here and candidate_keys puts it back.
std::string normalise_path(std::string_view request_path);

/// Store keys to try for a normalised path, in order: "/p", "/p.html", "/p/index.html",
/// "/index.html". The first key the store holds wins.
std::array<std::string, 4> candidate_keys(std::string_view normalised);

}  // namespace mercavo::store
