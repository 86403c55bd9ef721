#pragma once

#include <string>

#include "asset_handler.h"
#include "expected.h"
#include "mercavo/identity.h"
#include "permissions.h"
#include "web_view_platform.h"

namespace mercavo::app {

/// Everything the shell knows before its window exists; immutable once built.
struct AppContext {
  AppIdentity identity;
  platform::WindowRecord window;
  store::AssetHandler assets;
  Permissions permissions;
  /// The link-opening page script from the store, still without the channel and its key.
  std::string link_script;
  /// The 32×32 PNG windows show as their icon (the pages' own favicon); empty if the store has
  /// none.
  std::string window_icon_png;
};

/// Builds the context from this build's settings and content store; an error if the store
/// cannot serve the window's first document or the link script.
Expected<AppContext> build_app_context();

}  // namespace mercavo::app
