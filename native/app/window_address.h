#pragma once

#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace mercavo::app {

/// Most bytes an address handed to the app may have; e-mail links with their tokens stay far below.
inline constexpr std::size_t kMaxWindowAddress = 8192;

/// The window's own origin, as addresses handed to the app must name it.
struct WindowOrigin {
  std::string_view scheme;
  std::string_view host;
};

/// The address the window loads for `text`, an address handed to the app from outside (a link the
/// system passed on, a second start's argument): only the window's own scheme and host (either in
/// any letter case, no user or port) and a path of `routes`, with or without its final "/". The
/// path comes back canonical; query and fragment are kept as they came. Anything else is an error
/// that says why, for a line on stderr.
platform::Result<std::string> window_address(std::string_view text, WindowOrigin origin,
                                             std::span<const std::string_view> routes);

/// `text` fit for a log line: without query and fragment (an e-mail link carries its tokens there)
/// and cut to a short length, control characters replaced.
std::string loggable_address(std::string_view text);

}  // namespace mercavo::app
