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
};

/// A toplevel window holding one web view, built from a window record.
class GtkWebViewWindow {
 public:
  GtkWebViewWindow(const WindowRecord& record, const ViewSetup& setup,
                   std::function<void()> on_destroyed);
  GtkWebViewWindow(const GtkWebViewWindow&) = delete;
  GtkWebViewWindow& operator=(const GtkWebViewWindow&) = delete;

  void load(const std::string& uri);
  void bring_to_front();
  void set_title(const std::string& title);
  bool holds_single_web_view() const;
  WebKitWebView* view() const { return view_.get(); }

 private:
  void apply_record(const WindowRecord& record);
  void add_content(const ViewSetup& setup);

  static void on_destroy(GtkWidget* window, gpointer self) noexcept;
  static void on_close(WebKitWebView* view, gpointer self) noexcept;
  static gboolean on_message(WebKitUserContentManager* content, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self) noexcept;

  std::string label_;
  const MessageHandler* message_handler_ = nullptr;
  std::function<void()> on_destroyed_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<GtkWidget> window_;
  GObjectPtr<WebKitWebView> view_;
  // Last, so the handlers are disconnected before anything they use goes away.
  std::vector<SignalConnection> connections_;
};

}  // namespace mercavo::platform::gtk
