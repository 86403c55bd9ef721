#pragma once

#include <string_view>

#include "web_view_platform.h"

namespace mercavo::app {

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowTitle = "Mercavo Negocios";

/// The one window the application declares.
platform::WindowRecord main_window_record();

}  // namespace mercavo::app
