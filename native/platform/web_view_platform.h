// The web-view seam: what the shell needs from a desktop web-view platform. Implementations live
// in the platform's own folder (gtk/ today); nothing here names a toolkit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rendering_policy.h"
#include "result.h"

namespace mercavo::platform {

/// A native window with one web view, as the application declares it.
struct WindowRecord {
  std::string label;
  /// Address of the first document.
  std::string url;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool zoom_hotkeys_enabled = false;
  /// What the web view shows until its first document paints, as "#rrggbb": the pages'
  /// background in the light and the dark appearance of the system.
  std::string light_background;
  std::string dark_background;
};

/// The answer to one request of the private scheme.
struct SchemeResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

/// Answers a request path (raw, without query or fragment) of the private scheme.
using SchemeHandler = std::function<SchemeResponse(std::string_view path)>;

/// One page-to-native message, with what the platform knows about its sender.
struct PageMessage {
  /// Label of the window whose web view received the message.
  std::string window_label;
  /// Address of the document shown in that web view when the message arrived.
  std::string page_uri;
  /// Fields the page wrote; missing or non-string fields are empty.
  std::string key;
  std::string command;
  std::string argument;
};

/// The native answer: a value for the page's promise, or an error that rejects it.
struct Reply {
  bool ok = false;
  std::string text;
};

using MessageHandler = std::function<Reply(const PageMessage&)>;

/// Process-wide choices fixed before the first window exists.
struct PlatformOptions {
  /// Names the folders of the web view's storage under the user's data and cache directories.
  std::string bundle_identifier;
  std::string product_name;
  std::string version;
  /// PNG bytes of the icon every window shows unless it has its own; empty for the toolkit's.
  std::string default_icon_png;
  /// Lets a WebDriver session drive the window (test builds only).
  bool automation = false;
  /// Whether web views composite with the GPU; in auto mode the platform decides from the
  /// machine's renderer.
  HardwareAcceleration hardware_acceleration = HardwareAcceleration::kAuto;
};

/// The platform operations the shell uses. All calls are made on the main thread.
class WebViewPlatform {
 public:
  virtual ~WebViewPlatform() = default;

  /// Serves every request of `scheme` from `handler`; call before creating windows.
  virtual void register_scheme(std::string_view scheme, SchemeHandler handler) = 0;
  /// Adds a script that runs before each top-level document's own scripts, only on pages
  /// whose address starts with `origin` + "/".
  virtual void add_start_script(std::string source, std::string_view origin) = 0;
  /// Receives `channel` messages from pages (visible to start scripts only) and answers them.
  virtual void set_message_handler(std::string_view channel, MessageHandler handler) = 0;
  /// Creates and shows a window; its first document loads `origin` + record.url.
  virtual std::optional<Error> create_window(const WindowRecord& record,
                                             std::string_view origin) = 0;
  /// True if `label` names a window that holds exactly one web view.
  virtual bool has_web_view_window(std::string_view label) const = 0;
  virtual std::optional<Error> set_title(std::string_view label, std::string_view title) = 0;
  /// Loads `address` in the window's web view.
  virtual std::optional<Error> navigate(std::string_view label, std::string_view address) = 0;
  /// Brings the window to the front of the user's desktop.
  virtual std::optional<Error> present(std::string_view label) = 0;
  /// Hands `address` to the operating system's default handler for its scheme.
  virtual void open_with_system_handler(std::string_view address) = 0;
  /// Runs the event loop until the last window has closed.
  virtual std::optional<Error> run() = 0;
};

/// The platform of this build; an error if the toolkit cannot start (no display, for one).
Result<std::unique_ptr<WebViewPlatform>> make_web_view_platform(const PlatformOptions& options);

/// Receives what a later start of the application hands over: an address, or nothing ("") when
/// the start only asks for the window.
using HandOverReceiver = std::function<void(std::string_view address)>;

/// This process among the starts of the application in the user's session: the first one runs
/// the window, a later one hands its address over and ends.
class AppInstance {
 public:
  virtual ~AppInstance() = default;
  /// True when another start of the application runs already.
  virtual bool is_secondary() const = 0;
  /// Secondary only: hands `address` ("" for none) to the running start; returns once it is sent.
  virtual std::optional<Error> hand_over(std::string_view address) = 0;
  /// Primary only: what later starts hand over, delivered on the main thread while the loop runs.
  virtual void set_receiver(HandOverReceiver receiver) = 0;
};

/// Registers this start under `app_id` (the bundle identifier) in the user's session. Needs no
/// display, so a later start hands over without starting a toolkit. Without a session to register
/// in, every start is a first one.
Result<std::unique_ptr<AppInstance>> claim_app_instance(std::string_view app_id);

}  // namespace mercavo::platform
