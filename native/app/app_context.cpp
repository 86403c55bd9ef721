/*
 * Builds the shell's context in one pass. It makes the asset handler from the embedded store and
 * the fixed policy text, checks that the window's first document is served, then reads the link
 * script and picks up the optional window icon. Either failed check aborts the build; a missing
 * icon only leaves it empty.
 */
#include "app_context.h"

#include "link_script.h"
#include "mercavo/settings.h"
#include "policy.h"
#include "store_data.h"
#include "window_record.h"

namespace mercavo::app {
namespace {

constexpr std::string_view kWindowIconPath = "/icon";

}  // namespace

Expected<AppContext> build_app_context() {
  const std::string origin(settings::kWindowOrigin);
  AppContext context{
      .identity = {},
      .window = main_window_record(),
      .assets =
          store::AssetHandler(store::embedded_store(),
                              store::fixed_policy_text(store::configured_policy_sources()), origin),
      .permissions = {.window_label = std::string(kMainWindowLabel), .local_origin = origin},
      .link_script = {},
      .window_icon_png = {}};
  // Checked before any window exists, so a store that cannot serve the start page fails at
  // start-up.
  if (context.assets.handle(context.window.url).status != 200)
    return fail(Error{"the content store cannot serve " + context.window.url});
  auto script = read_link_script(context.assets);
  if (!script)
    return fail(std::move(script).error());
  context.link_script = std::move(*script);
  if (auto icon = context.assets.handle(kWindowIconPath); icon.status == 200)
    context.window_icon_png = std::move(icon.body);
  return context;
}

}  // namespace mercavo::app
