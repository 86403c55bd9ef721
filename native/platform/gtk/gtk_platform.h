/*
 * WebKitGTK implementation of WebViewPlatform: one web context shared by every window, the scheme
 * handlers, start scripts and message channel that each new window is set up with, and a map of
 * windows by label. The static noexcept functions are the C callback entry points, and each
 * receives either the platform or a scheme handler as its gpointer. Registrations go in before
 * windows are created, as the interface requires.
 */
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "g_ptr.h"
#include "gtk_web_view_window.h"
#include "signal_connection.h"
#include "web_view_platform.h"

namespace mercavo::platform::gtk {

/// The web-view platform on WebKitGTK: one web context, its windows and the event loop.
class GtkPlatform final : public WebViewPlatform {
 public:
  /// Call after the toolkit is initialised.
  explicit GtkPlatform(const PlatformOptions& options);
  // Not copyable: the callbacks hold this object's address as their user data.
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  void register_scheme(std::string_view scheme, SchemeHandler handler) override;
  void add_start_script(std::string source, std::string_view origin) override;
  void set_message_handler(std::string_view channel, MessageHandler handler) override;
  std::optional<Error> create_window(const WindowRecord& record, std::string_view origin) override;
  bool has_web_view_window(std::string_view label) const override;
  std::optional<Error> set_title(std::string_view label, std::string_view title) override;
  std::optional<Error> navigate(std::string_view label, std::string_view address) override;
  std::optional<Error> present(std::string_view label) override;
  void open_with_system_handler(std::string_view address) override;
  std::optional<Error> run() override;

 private:
  void window_destroyed();
  GtkWebViewWindow* window(std::string_view label) const;

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer handler) noexcept;
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self) noexcept;
  static WebKitWebView* on_create_web_view(WebKitAutomationSession* session,
                                           gpointer self) noexcept;
  static void on_launched(GObject* source, GAsyncResult* result, gpointer data) noexcept;

  PlatformOptions options_;
  bool hardware_acceleration_ = false;
  // Owned here, at stable addresses, for as long as the context may call them.
  std::vector<std::unique_ptr<SchemeHandler>> scheme_handlers_;
  // A window reads these only while it is being built, so a script added later reaches only
  // windows created afterwards.
  std::vector<StartScript> start_scripts_;
  std::string channel_;
  // Windows keep a pointer to this handler, so its address must not change while any of them
  // exists.
  std::unique_ptr<MessageHandler> message_handler_;
  GMainLoopPtr loop_;
  GObjectPtr<WebKitWebContext> context_;
  // std::less<> lets windows be looked up by string_view without building a std::string.
  std::map<std::string, std::unique_ptr<GtkWebViewWindow>, std::less<>> windows_;
  size_t open_windows_ = 0;
  std::vector<SignalConnection> connections_;
};

}  // namespace mercavo::platform::gtk
