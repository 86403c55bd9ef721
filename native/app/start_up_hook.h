#pragma once

#include <optional>
#include <string>

#include "web_view_platform.h"

namespace mercavo::app {

/// Runs once the main window exists, before events are delivered: finds the web-view window
/// labelled "main" and sets its title. The fatal message on failure, nothing on success.
std::optional<std::string> run_start_up_hook(platform::WebViewPlatform& platform);

}  // namespace mercavo::app
