#pragma once

#include <string>
#include <string_view>

#include "asset_handler.h"
#include "expected.h"

namespace mercavo::app {

/// Store path of the link-opening page script (web/src/shell/link-opener-start.ts, written there
/// by the page build), and the placeholders the shell fills in at start-up.
inline constexpr std::string_view kLinkScriptPath = "/_shell/link-opener.js";
inline constexpr std::string_view kChannelKeyPlaceholder = "__MERCAVO_CHANNEL_KEY__";
inline constexpr std::string_view kChannelPlaceholder = "__MERCAVO_CHANNEL__";

/// The link script as the store holds it; an error if it is missing or lacks a placeholder.
Expected<std::string> read_link_script(const store::AssetHandler& assets);

/// The script that hands "_blank" links of the web schemes, mail and telephone to the native
/// side on `channel`, signing each message with `key` (both go into string literals: Z85 text and
/// the channel name hold no quote or backslash).
std::string link_script(std::string script, std::string_view channel, std::string_view key);

}  // namespace mercavo::app
