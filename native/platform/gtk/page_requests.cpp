#include "page_requests.h"

#include <string_view>

#include "compat.h"

namespace mercavo::platform::gtk {
namespace {

void on_alert_response(GtkDialog* box, gint, gpointer dialog) noexcept {
  // The page's alert() returns now; the reference taken in show_alert goes with the handler.
  webkit_script_dialog_close(static_cast<WebKitScriptDialog*>(dialog));
  compat::destroy_window(GTK_WIDGET(box));
}

void release_dialog(gpointer dialog, GClosure*) noexcept {
  webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(dialog));
}

}  // namespace

gboolean answer_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                   const std::string& origin) noexcept {
  if (!WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
    return FALSE;
  // The top document decides: the location picker of the shell's pages asks, the hosted web
  // application a bridged route hands the window to does not get it.
  const char* uri = webkit_web_view_get_uri(view);
  const std::string_view page = uri ? uri : "";
  if (page.size() > origin.size() && page.starts_with(origin) && page[origin.size()] == '/')
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

gboolean show_alert(WebKitWebView* view, WebKitScriptDialog* dialog, GtkWidget* window) noexcept {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_ALERT ||
      webkit_web_view_is_controlled_by_automation(view)) {
    return FALSE;
  }
  GtkWidget* box = compat::new_message_dialog(window, webkit_script_dialog_get_message(dialog));
  webkit_script_dialog_ref(dialog);
  g_signal_connect_data(box, "response", G_CALLBACK(on_alert_response), dialog, release_dialog,
                        GConnectFlags{});
  compat::present_window(box);
  return TRUE;
}

}  // namespace mercavo::platform::gtk
