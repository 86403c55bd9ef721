// What a page may ask of the window beyond its own document: a permission (only geolocation, and
// only for the shell's own pages) and a plain alert, shown as a dialog of the toolkit.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace mercavo::platform::gtk {

/// Answers a view's permission requests: geolocation is allowed while the view shows a page of
/// `origin`, refused otherwise; every other kind is left to the toolkit, which refuses it.
gboolean answer_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                   const std::string& origin) noexcept;

/// Shows an alert() as a modal message dialog over `window`; TRUE if it took the dialog. A
/// view driven by WebDriver keeps the toolkit's own dialog, which the driver can read and accept.
gboolean show_alert(WebKitWebView* view, WebKitScriptDialog* dialog, GtkWidget* window) noexcept;

}  // namespace mercavo::platform::gtk
