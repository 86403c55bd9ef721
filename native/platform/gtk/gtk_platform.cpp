/*
 * Implements the web view platform on GTK around one shared web context: schemes and start scripts
 * are registered on the platform, and each window gets them, the channel and the message handler
 * through a ViewSetup when it is created. Windows are kept by label, and one main loop runs until
 * the last open window is destroyed. register_scheme, add_start_script and set_message_handler
 * belong before create_window, because the channel and handler pointer are taken when a window is
 * built. When automation is on, each driver session gets the product name and version and is given
 * an existing window's view.
 */
#include "gtk_platform.h"

#include <cstdio>

#include "compat.h"
#include "scheme_bridge.h"

namespace mercavo::platform::gtk {
namespace {

Error no_window(std::string_view label) {
  return Error{"no window labelled \"" + std::string(label) + "\""};
}

}  // namespace

GtkPlatform::GtkPlatform(const PlatformOptions& options)
    : options_(options),
      hardware_acceleration_(
          use_hardware_acceleration(options.hardware_acceleration, probe_renderer())),
      loop_(g_main_loop_new(nullptr, FALSE)),
      context_(compat::new_web_context(options.bundle_identifier)) {
  // A PNG that does not decode is passed over and windows keep the toolkit's icon.
  if (!options_.default_icon_png.empty())
    compat::set_default_icon(options_.default_icon_png);
  // The automation signal is connected only when automation is on, so sessions are otherwise never
  // set up.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    connections_.emplace_back(context_.get(), "automation-started",
                              G_CALLBACK(on_automation_started), this);
  }
}

void GtkPlatform::register_scheme(std::string_view scheme, SchemeHandler handler) {
  const std::string name(scheme);
  // Each handler is boxed so its address, passed to WebKit as user data, stays fixed as the vector
  // grows; the null destroy notify leaves its lifetime to the platform.
  scheme_handlers_.push_back(std::make_unique<SchemeHandler>(std::move(handler)));
  webkit_web_context_register_uri_scheme(context_.get(), name.c_str(), on_scheme_request,
                                         scheme_handlers_.back().get(), nullptr);
  // A secure context, so origin-bound APIs (Web Locks among them) work. Not "local": that
  // breaks pushState and same-origin fetch on this scheme.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context_.get()), name.c_str());
}

void GtkPlatform::add_start_script(std::string source, std::string_view origin) {
  start_scripts_.push_back({std::move(source), std::string(origin)});
}

void GtkPlatform::set_message_handler(std::string_view channel, MessageHandler handler) {
  // One channel and handler only; a later call replaces both for windows created afterwards.
  channel_ = channel;
  message_handler_ = std::make_unique<MessageHandler>(std::move(handler));
}

std::optional<Error> GtkPlatform::create_window(const WindowRecord& record,
                                                std::string_view origin) {
  // Labels are unique; a duplicate is refused and the existing window is left as it was.
  if (windows_.contains(record.label))
    return Error{"a window labelled \"" + record.label + "\" exists already"};
  const ViewSetup setup{.context = context_.get(),
                        .start_scripts = &start_scripts_,
                        .channel = channel_,
                        .message_handler = message_handler_.get(),
                        .automation = options_.automation,
                        .hardware_acceleration = hardware_acceleration_,
                        .origin = std::string(origin)};
  // The callback runs when the window is destroyed and decrements open_windows_, quitting the loop
  // at zero.
  auto window = std::make_unique<GtkWebViewWindow>(record, setup, [this] { window_destroyed(); });
  window->load(std::string(origin) + record.url);
  windows_.emplace(record.label, std::move(window));
  ++open_windows_;
  return std::nullopt;
}

bool GtkPlatform::has_web_view_window(std::string_view label) const {
  const auto it = windows_.find(label);
  // False for an unknown label as well.
  return it != windows_.end() && it->second->holds_single_web_view();
}

GtkWebViewWindow* GtkPlatform::window(std::string_view label) const {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::optional<Error> GtkPlatform::set_title(std::string_view label, std::string_view title) {
  auto* found = window(label);
  if (!found)
    return no_window(label);
  found->set_title(std::string(title));
  return std::nullopt;
}

std::optional<Error> GtkPlatform::navigate(std::string_view label, std::string_view address) {
  auto* found = window(label);
  if (!found)
    return no_window(label);
  found->load(std::string(address));
  return std::nullopt;
}

std::optional<Error> GtkPlatform::present(std::string_view label) {
  auto* found = window(label);
  if (!found)
    return no_window(label);
  found->bring_to_front();
  return std::nullopt;
}

void GtkPlatform::open_with_system_handler(std::string_view address) {
  const std::string uri(address);
  auto launch = compat::new_launch_context();
  g_app_info_launch_default_for_uri_async(uri.c_str(), launch.get(), nullptr, on_launched, nullptr);
}

std::optional<Error> GtkPlatform::run() {
  // With no window, nothing would ever quit the loop, so run refuses instead of blocking forever.
  if (open_windows_ == 0)
    return Error{"no window to run"};
  g_main_loop_run(loop_.get());
  return std::nullopt;
}

void GtkPlatform::window_destroyed() {
  // Reaching zero quits the loop, so run returns only after the last window is gone.
  if (--open_windows_ == 0)
    g_main_loop_quit(loop_.get());
}

void GtkPlatform::on_scheme_request(WebKitURISchemeRequest* request, gpointer handler) noexcept {
  // `handler` is the boxed SchemeHandler passed as user data in register_scheme.
  answer_scheme_request(request, *static_cast<const SchemeHandler*>(handler));
}

void GtkPlatform::on_launched(GObject*, GAsyncResult* result, gpointer) noexcept {
  // A missing or failing handler is the user's desktop's business; the page is not told.
  GError* raw = nullptr;
  // Any error is freed by GErrorPtr and otherwise ignored.
  g_app_info_launch_default_for_uri_finish(result, &raw);
  GErrorPtr error(raw);
}

}  // namespace mercavo::platform::gtk

namespace mercavo::platform::gtk {

void GtkPlatform::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                        gpointer self) noexcept {
  auto* platform = static_cast<GtkPlatform*>(self);
  try {
    // Parts sscanf cannot read stay 0: version "2.5" gives 2.5.0, and a non-numeric version gives
    // 0.0.0.
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(platform->options_.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, platform->options_.product_name.c_str());
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The create-web-view handler is connected after the application info is set, inside the try
    // so an allocation failure stays in this callback.
    platform->connections_.emplace_back(session, "create-web-view", G_CALLBACK(on_create_web_view),
                                        self);
  } catch (...) {
    // Without the handler the driver's session fails on its own; nothing else is affected.
  }
}

WebKitWebView* GtkPlatform::on_create_web_view(WebKitAutomationSession*, gpointer self) noexcept {
  // The driver takes over the window that exists; the shell never opens a second one.
  const auto& windows = static_cast<GtkPlatform*>(self)->windows_;
  // With no window the driver gets nullptr and its session request fails.
  return windows.empty() ? nullptr : windows.begin()->second->view();
}

}  // namespace mercavo::platform::gtk

namespace mercavo::platform {

Expected<std::unique_ptr<WebViewPlatform>> make_web_view_platform(const PlatformOptions& options) {
  // Fails before any web state is made when no display can be opened.
  if (!gtk::compat::init_toolkit())
    return fail(Error{"cannot open the display"});
  return std::unique_ptr<WebViewPlatform>(std::make_unique<gtk::GtkPlatform>(options));
}

}  // namespace mercavo::platform
