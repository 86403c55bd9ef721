#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "web_view_platform.h"

namespace mercavo::app {

/// Who may ask the native side for anything: one window, showing a page of the shell's origin.
struct Permissions {
  std::string window_label;
  std::string local_origin;
};

/// True if `uri` is a document of `origin` (scheme and host exactly, no other port or host).
bool is_local_page(std::string_view uri, std::string_view origin);

/// Why a message is refused (wrong or missing key, another window, another origin), or nothing
/// if it may be handled.
std::optional<std::string> refusal(const platform::PageMessage& message, std::string_view key,
                                   const Permissions& permissions);

}  // namespace mercavo::app
