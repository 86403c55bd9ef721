#include "start_up_hook.h"

#include "window_record.h"

namespace mercavo::app {

std::optional<std::string> run_start_up_hook(platform::WebViewPlatform& platform) {
  if (!platform.has_web_view_window(kMainWindowLabel)) {
    return "the main window must exist: check that a window labelled \"main\" is in the "
           "window list of the configuration";
  }
  // The record titled the window already; setting it again is the documented start-up step
  // whose refusal is fatal, so a platform that ignores the record's title still gets it right.
  if (platform.set_title(kMainWindowLabel, kMainWindowTitle))
    return "failed to set window title";
  return std::nullopt;
}

}  // namespace mercavo::app
