#pragma once

#include <string>
#include <string_view>

namespace mercavo::app {

/// The page script that hands "_blank" links of the web schemes, mail and telephone to the
/// native side on `channel`, signing each message with `key` (Z85 text: no quote or backslash).
std::string link_script(std::string_view channel, std::string_view key);

}  // namespace mercavo::app
