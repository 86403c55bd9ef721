#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mercavo::pack {

/// The policy source for a script: "'sha256-" + Base64(SHA-256(bytes)) + "'".
std::string script_hash_source(std::string_view bytes);

/// Contents of every non-empty inline script element (no src attribute), in document order.
std::vector<std::string_view> inline_scripts(std::string_view html);

}  // namespace mercavo::pack
