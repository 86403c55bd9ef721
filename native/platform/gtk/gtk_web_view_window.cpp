#include "gtk_web_view_window.h"

#include <exception>
#include <utility>

#include "compat.h"
#include "message_bridge.h"
#include "page_requests.h"

namespace mercavo::platform::gtk {
namespace {

// Start scripts and their message handler live in a world of their own: page scripts cannot
// read the channel key or post to the channel.
constexpr const char* kShellWorld = "mercavo-shell";

// Longest wait for the window's first frame before the first document is requested anyway.
constexpr guint kFirstFrameWaitMs = 100;

}  // namespace

GtkWebViewWindow::GtkWebViewWindow(const WindowRecord& record, const ViewSetup& setup,
                                   std::function<void()> on_destroyed)
    : label_(record.label),
      origin_(setup.origin),
      message_handler_(setup.message_handler),
      on_destroyed_(std::move(on_destroyed)),
      content_(adopt(webkit_user_content_manager_new())),
      window_(compat::new_window()),
      view_(compat::new_web_view(setup.context, content_.get(), setup.automation,
                                 setup.hardware_acceleration)) {
  add_content(setup);
  apply_record(record);
  compat::set_window_child(window_.get(), GTK_WIDGET(view_.get()));
  compat::refuse_drops(GTK_WIDGET(view_.get()));
  connections_.emplace_back(window_.get(), "destroy", G_CALLBACK(on_destroy), this);
  connections_.emplace_back(view_.get(), "close", G_CALLBACK(on_close), this);
  connections_.emplace_back(view_.get(), "permission-request", G_CALLBACK(on_permission_request),
                            this);
  connections_.emplace_back(view_.get(), "script-dialog", G_CALLBACK(on_script_dialog), this);
  compat::present_window(window_.get());
}

void GtkWebViewWindow::add_content(const ViewSetup& setup) {
  for (const auto& script : *setup.start_scripts) {
    const std::string pattern = script.origin + "/*";
    const char* allow[] = {pattern.c_str(), nullptr};
    WebKitUserScript* user_script = webkit_user_script_new_for_world(
        script.source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kShellWorld, allow, nullptr);
    webkit_user_content_manager_add_script(content_.get(), user_script);
    webkit_user_script_unref(user_script);
  }
  if (!message_handler_)
    return;
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_.get(), setup.channel.c_str(), kShellWorld);
  const std::string signal = "script-message-with-reply-received::" + setup.channel;
  connections_.emplace_back(content_.get(), signal.c_str(), G_CALLBACK(on_message), this);
}

void GtkWebViewWindow::apply_record(const WindowRecord& record) {
  GtkWindow* window = GTK_WINDOW(window_.get());
  gtk_window_set_title(window, record.title.c_str());
  gtk_window_set_default_size(window, record.width, record.height);
  // A size request on the view is the minimum on every backend, with or without a window
  // manager to honour size hints.
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), record.min_width, record.min_height);
  gtk_window_set_resizable(window, record.resizable);
  gtk_window_set_deletable(window, record.closable);
  gtk_window_set_decorated(window, record.decorations);
  if (record.center)
    compat::center_window(window_.get());
  compat::set_view_background(view_.get(), compat::prefers_dark_appearance()
                                               ? record.dark_background
                                               : record.light_background);
  // No keyboard zoom: this web view binds no zoom keys and the shell adds none.
}

GtkWebViewWindow::~GtkWebViewWindow() {
  if (first_frame_timeout_ != 0)
    g_source_remove(first_frame_timeout_);
}

void GtkWebViewWindow::load(const std::string& uri) {
  // The first load starts the sandboxed web process, and WebKit blocks the main thread until the
  // sandbox's helpers are up (hundreds of milliseconds on a busy machine). Drawing the window
  // first shows it at once, in the pages' background, instead of after that wait.
  pending_uri_ = uri;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(window_.get());
  if (!clock) {
    start_load();
    return;
  }
  first_frame_ = SignalConnection(clock, "after-paint", G_CALLBACK(on_after_paint), this);
  first_frame_timeout_ = g_timeout_add(kFirstFrameWaitMs, on_first_frame_late, this);
}

void GtkWebViewWindow::start_load() noexcept {
  first_frame_.disconnect();
  if (first_frame_timeout_ != 0)
    g_source_remove(std::exchange(first_frame_timeout_, 0));
  if (pending_uri_.empty())
    return;
  webkit_web_view_load_uri(view_.get(), std::exchange(pending_uri_, {}).c_str());
}

void GtkWebViewWindow::on_after_paint(GdkFrameClock*, gpointer self) noexcept {
  static_cast<GtkWebViewWindow*>(self)->start_load();
}

gboolean GtkWebViewWindow::on_first_frame_late(gpointer self) noexcept {
  auto* window = static_cast<GtkWebViewWindow*>(self);
  window->first_frame_timeout_ = 0;  // this source ends by returning G_SOURCE_REMOVE
  window->start_load();
  return G_SOURCE_REMOVE;
}

void GtkWebViewWindow::bring_to_front() {
  compat::bring_to_front(window_.get());
}

void GtkWebViewWindow::set_title(const std::string& title) {
  gtk_window_set_title(GTK_WINDOW(window_.get()), title.c_str());
}

bool GtkWebViewWindow::holds_single_web_view() const {
  return compat::window_child(window_.get()) == GTK_WIDGET(view_.get());
}

void GtkWebViewWindow::on_destroy(GtkWidget*, gpointer self) noexcept {
  try {
    static_cast<GtkWebViewWindow*>(self)->on_destroyed_();
  } catch (...) {
    // Nothing to undo: the window is gone either way.
  }
}

void GtkWebViewWindow::on_close(WebKitWebView*, gpointer self) noexcept {
  compat::destroy_window(static_cast<GtkWebViewWindow*>(self)->window_.get());
}

gboolean GtkWebViewWindow::on_permission_request(WebKitWebView* view,
                                                 WebKitPermissionRequest* request,
                                                 gpointer self) noexcept {
  return answer_permission_request(view, request, static_cast<GtkWebViewWindow*>(self)->origin_);
}

gboolean GtkWebViewWindow::on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                                            gpointer self) noexcept {
  return show_alert(view, dialog, static_cast<GtkWebViewWindow*>(self)->window_.get());
}

gboolean GtkWebViewWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer self) noexcept {
  auto* window = static_cast<GtkWebViewWindow*>(self);
  try {
    // The address of the top document when the message arrives: start scripts only run in the
    // top frame, so this is the sender's document or one that replaced it.
    const char* uri = webkit_web_view_get_uri(window->view_.get());
    auto message = read_page_message(value, window->label_, uri ? uri : "");
    send_reply(reply, value, (*window->message_handler_)(message));
  } catch (const std::exception& error) {
    webkit_script_message_reply_return_error_message(reply, error.what());
  } catch (...) {
    webkit_script_message_reply_return_error_message(reply, "message failed");
  }
  return TRUE;
}

}  // namespace mercavo::platform::gtk
