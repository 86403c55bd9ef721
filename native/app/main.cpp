// mercavo: the desktop shell. One window on the private scheme; the pages do everything else.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app_context.h"
#include "channel_key.h"
#include "large_stack_thread.h"
#include "link_script.h"
#include "mercavo/settings.h"
#include "message_router.h"
#include "start_up_hook.h"
#include "web_view_platform.h"

namespace {

using mercavo::app::AppContext;
using mercavo::platform::WebViewPlatform;

constexpr std::string_view kChannel = "mercavo";
constexpr auto kHardwareAcceleration =
    mercavo::platform::parse_hardware_acceleration(mercavo::settings::kHardwareAcceleration);
static_assert(kHardwareAcceleration.has_value(), "MERCAVO_HARDWARE_ACCELERATION: auto, on or off");
constexpr int kFatalStatus = 101;

[[noreturn]] void fatal(std::string_view message) {
  std::fprintf(stderr, "mercavo: %.*s\n", static_cast<int>(message.size()), message.data());
  std::exit(kFatalStatus);
}

// Only test builds look at their arguments at all.
bool automation_requested(int argc, char** argv) {
  if constexpr (!mercavo::settings::kAutomation)
    return false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation")
      return true;
  }
  return false;
}

AppContext build_context_or_exit() {
  std::optional<mercavo::Expected<AppContext>> built;
  // A stack of its own, fixed at 8 MiB, so how deep the context build may go does not depend on
  // the stack limit the process happened to start with.
  const bool ran = mercavo::app::run_on_thread_with_stack(
      mercavo::app::kContextThreadStack, [&built]() noexcept {
        try {
          built.emplace(mercavo::app::build_app_context());
        } catch (const std::exception& error) {
          built.emplace(mercavo::fail(mercavo::Error{error.what()}));
        } catch (...) {
          built.emplace(mercavo::fail(mercavo::Error{"unknown error"}));
        }
      });
  if (!ran)
    fatal("unable to create thread with 8MiB stack");
  if (!built->ok())
    fatal("building the application context failed: " + built->error().message);
  return std::move(built->value());
}

std::unique_ptr<WebViewPlatform> start_platform(const AppContext& context, bool automation) {
  auto made = mercavo::platform::make_web_view_platform(
      {.bundle_identifier = std::string(context.identity.bundle_identifier),
       .product_name = std::string(context.identity.product_name),
       .version = std::string(context.identity.version),
       .default_icon_png = context.window_icon_png,
       .automation = automation,
       .hardware_acceleration = *kHardwareAcceleration});
  if (!made)
    fatal(made.error().message);
  return std::move(made.value());
}

void open_main_window(WebViewPlatform& platform, const AppContext& context,
                      const mercavo::app::MessageRouter& router, const std::string& key) {
  const auto& assets = context.assets;
  platform.register_scheme(mercavo::settings::kScheme,
                           [&assets](std::string_view path) { return assets.handle(path); });
  platform.add_start_script(mercavo::app::link_script(context.link_script, kChannel, key),
                            mercavo::settings::kWindowOrigin);
  // Pages drawn without GPU compositing paint every frame on the CPU; they keep their endless
  // motion to fewer frames when they know.
  if (!platform.composites_with_gpu()) {
    platform.add_start_script(R"js(document.documentElement.dataset.compositing = "off";)js",
                              mercavo::settings::kWindowOrigin);
  }
  platform.set_message_handler(kChannel,
                               [&router](const auto& message) { return router.handle(message); });
  if (auto error = platform.create_window(context.window, mercavo::settings::kWindowOrigin))
    fatal(error->message);
}

}  // namespace

int main(int argc, char** argv) {
  const auto key = mercavo::app::make_channel_key();
  if (!key)
    fatal("the entropy source failed while making the message-channel key");
  const bool automation = automation_requested(argc, argv);

  const AppContext context = build_context_or_exit();
  auto platform = start_platform(context, automation);
  const mercavo::app::MessageRouter router(
      *key, context.permissions,
      [&platform](std::string_view address) { platform->open_with_system_handler(address); });

  open_main_window(*platform, context, router, *key);
  if (auto message = mercavo::app::run_start_up_hook(*platform))
    fatal(*message);
  if (auto error = platform->run())
    fatal("running the application failed: " + error->message);
  platform.reset();
  return 0;
}
