#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "g_ptr.h"
#include "signal_connection.h"
#include "web_view_platform.h"

namespace mercavo::platform::gtk {

/// A start script and the origin whose pages get it.
struct StartScript {
  std::string source;
  std::string origin;
};

/// What every window's web view is given: start scripts and the message channel.
struct ViewSetup {
  WebKitWebContext* context = nullptr;
  const std::vector<StartScript>* start_scripts = nullptr;
  std::string channel;
  const MessageHandler* message_handler = nullptr;
  bool automation = false;
  bool hardware_acceleration = false;
  /// The origin of the shell's own pages, the only ones that may learn the device's position.
  std::string origin;
};

/// A toplevel window holding one web view, built from a window record.
class GtkWebViewWindow {
 public:
  GtkWebViewWindow(const WindowRecord& record, const ViewSetup& setup,
                   std::function<void()> on_destroyed);
  GtkWebViewWindow(const GtkWebViewWindow&) = delete;
  GtkWebViewWindow& operator=(const GtkWebViewWindow&) = delete;
  ~GtkWebViewWindow();

  /// Loads `uri` once the window has been drawn (with its background) for the first time.
  void load(const std::string& uri);
  void bring_to_front();
  void set_title(const std::string& title);
  bool holds_single_web_view() const;
  WebKitWebView* view() const { return view_.get(); }

 private:
  void apply_record(const WindowRecord& record);
  void add_content(const ViewSetup& setup);

  void start_load() noexcept;

  static void on_after_paint(GdkFrameClock* clock, gpointer self) noexcept;
  static gboolean on_first_frame_late(gpointer self) noexcept;
  static void on_destroy(GtkWidget* window, gpointer self) noexcept;
  static void on_close(WebKitWebView* view, gpointer self) noexcept;
  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                        gpointer self) noexcept;
  static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                                   gpointer self) noexcept;
  static gboolean on_message(WebKitUserContentManager* content, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self) noexcept;

  std::string label_;
  std::string origin_;
  const MessageHandler* message_handler_ = nullptr;
  std::function<void()> on_destroyed_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<GtkWidget> window_;
  GObjectPtr<WebKitWebView> view_;
  std::string pending_uri_;
  guint first_frame_timeout_ = 0;
  SignalConnection first_frame_;
  // Last, so the handlers are disconnected before anything they use goes away.
  std::vector<SignalConnection> connections_;
};

}  // namespace mercavo::platform::gtk
