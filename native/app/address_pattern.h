#pragma once

#include <string_view>

namespace mercavo::app {

/// True if the whole address matches ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ — the only
/// addresses the shell hands to the system's default handler.
bool is_openable_address(std::string_view address);

}  // namespace mercavo::app
