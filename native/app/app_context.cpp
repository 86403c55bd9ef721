#include "app_context.h"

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
      .window_icon_png = {}};
  if (context.assets.handle(context.window.url).status != 200)
    return fail(Error{"the content store cannot serve " + context.window.url});
  if (auto icon = context.assets.handle(kWindowIconPath); icon.status == 200)
    context.window_icon_png = std::move(icon.body);
  return context;
}

}  // namespace mercavo::app
