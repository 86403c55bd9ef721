// mercavo: the desktop shell. One window on the private scheme; the pages do everything else.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_context.h"
#include "channel_key.h"
#include "large_stack_thread.h"
#include "link_argument.h"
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

mercavo::app::StartArguments read_arguments(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  auto read = mercavo::app::read_start_arguments(arguments, mercavo::settings::kAutomation);
  if (read.ignored > 0)
    std::fprintf(stderr, "mercavo: ignored %zu argument(s) after the address\n", read.ignored);
  return read;
}

// A later start hands its address (or just its wish to see the window) to the running one and
// ends. Without a session to register in, every start runs its own window.
std::unique_ptr<mercavo::platform::AppInstance> claim_instance() {
  auto claimed =
      mercavo::platform::claim_app_instance(mercavo::app::AppIdentity{}.bundle_identifier);
  if (!claimed) {
    std::fprintf(stderr, "mercavo: %s\n", claimed.error().message.c_str());
    return nullptr;
  }
  return std::move(claimed.value());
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
                      const mercavo::app::MessageRouter& router, const std::string& key,
                      const std::optional<std::string>& address) {
  const auto& assets = context.assets;
  platform.register_scheme(mercavo::settings::kScheme,
                           [&assets](std::string_view path) { return assets.handle(path); });
  platform.add_start_script(mercavo::app::link_script(context.link_script, kChannel, key),
                            mercavo::settings::kWindowOrigin);
  // Pages drawn without GPU compositing paint every frame on the CPU; told so, they move their
  // animations on one clock of fewer frames.
  if (!platform.composites_with_gpu()) {
    platform.add_start_script(R"js(document.documentElement.dataset.compositing = "off";)js",
                              mercavo::settings::kWindowOrigin);
  }
  platform.set_message_handler(kChannel,
                               [&router](const auto& message) { return router.handle(message); });
  // A start with an address opens on it instead of the start page.
  auto record = context.window;
  if (address)
    record.url = address->substr(mercavo::settings::kWindowOrigin.size());
  if (auto error = platform.create_window(record, mercavo::settings::kWindowOrigin))
    fatal(error->message);
}

// What later starts hand over: a route of the app is shown in the window, which comes to the
// front; anything else leaves the window as it is.
void receive_hand_overs(mercavo::platform::AppInstance& instance, WebViewPlatform& platform,
                        const std::string& label) {
  instance.set_receiver([&platform, label](std::string_view text) {
    if (!text.empty()) {
      const auto address = mercavo::app::accepted_address_or_log(text);
      if (!address)
        return;
      platform.navigate(label, *address);
    }
    platform.present(label);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = read_arguments(argc, argv);
  const auto address =
      arguments.address ? mercavo::app::accepted_address_or_log(*arguments.address) : std::nullopt;
  auto instance = claim_instance();
  if (instance && instance->is_secondary()) {
    if (auto error = instance->hand_over(address.value_or("")))
      fatal(error->message);
    return 0;
  }

  const auto key = mercavo::app::make_channel_key();
  if (!key)
    fatal("the entropy source failed while making the message-channel key");
  const bool automation = arguments.automation;

  const AppContext context = build_context_or_exit();
  auto platform = start_platform(context, automation);
  const mercavo::app::MessageRouter router(
      *key, context.permissions,
      [&platform](std::string_view address) { platform->open_with_system_handler(address); });

  open_main_window(*platform, context, router, *key, address);
  if (instance)
    receive_hand_overs(*instance, *platform, context.window.label);
  if (auto message = mercavo::app::run_start_up_hook(*platform))
    fatal(*message);
  if (auto error = platform->run())
    fatal("running the application failed: " + error->message);
  // The name goes first: a link opened while the window is being torn down starts a new window
  // instead of handing over to this one.
  instance.reset();
  platform.reset();
  return 0;
}
