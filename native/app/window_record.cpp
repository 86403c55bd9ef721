#include "window_record.h"

#include <string>

namespace mercavo::app {

platform::WindowRecord main_window_record() {
  return {.label = std::string(kMainWindowLabel),
          .url = "/desktop-start",
          .title = std::string(kMainWindowTitle),
          .width = 1280,
          .height = 800,
          .min_width = 768,
          .min_height = 600,
          .center = true,
          .resizable = true,
          .maximizable = true,
          .minimizable = true,
          .closable = true,
          .decorations = true,
          .zoom_hotkeys_enabled = false,
          // The pages' --background token in each theme: no white frame before the first paint.
          .light_background = "#fafafa",
          .dark_background = "#0a0a0b"};
}

}  // namespace mercavo::app
