#include "gtk_web_view_window.h"

#include <exception>

#include "compat.h"
#include "message_bridge.h"

namespace mercavo::platform::gtk {
namespace {

// Start scripts and their message handler live in a world of their own: page scripts cannot
// read the channel key or post to the channel.
constexpr const char* kShellWorld = "mercavo-shell";

}  // namespace

GtkWebViewWindow::GtkWebViewWindow(const WindowRecord& record, const ViewSetup& setup,
                                   std::function<void()> on_destroyed)
    : label_(record.label),
      message_handler_(setup.message_handler),
      on_destroyed_(std::move(on_destroyed)),
      content_(adopt(webkit_user_content_manager_new())),
      window_(compat::new_window()),
      view_(compat::new_web_view(setup.context, content_.get(), setup.automation)) {
  add_content(setup);
  apply_record(record);
  compat::set_window_child(window_.get(), GTK_WIDGET(view_.get()));
  compat::refuse_drops(GTK_WIDGET(view_.get()));
  connections_.emplace_back(window_.get(), "destroy", G_CALLBACK(on_destroy), this);
  connections_.emplace_back(view_.get(), "close", G_CALLBACK(on_close), this);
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
  // No keyboard zoom: this web view binds no zoom keys and the shell adds none.
}

void GtkWebViewWindow::load(const std::string& uri) {
  webkit_web_view_load_uri(view_.get(), uri.c_str());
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
