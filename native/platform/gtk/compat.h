// Everything that differs between WebKitGTK 4.1 (GTK 3) and 6.0 (GTK 4) sits behind these calls,
// so a move to 6.0 changes this pair of files only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "g_ptr.h"

namespace mercavo::platform::gtk::compat {

/// Opens the display without reading the command line; false if there is none.
bool init_toolkit() noexcept;

/// A web context whose storage lives in folders named `bundle_identifier` under the user's XDG
/// data and cache directories, with the web-process sandbox on.
GObjectPtr<WebKitWebContext> new_web_context(std::string_view bundle_identifier);

/// A web view that composites with the GPU only if `hardware_acceleration` is set.
GObjectPtr<WebKitWebView> new_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                                       bool automation, bool hardware_acceleration);

GObjectPtr<GtkWidget> new_window();
void set_window_child(GtkWidget* window, GtkWidget* child);
GtkWidget* window_child(GtkWidget* window);
void center_window(GtkWidget* window);
void present_window(GtkWidget* window);
/// Raises a shown window on request of a later start; window managers honour a real timestamp.
void bring_to_front(GtkWidget* window);
void destroy_window(GtkWidget* window);

/// True if the toolkit draws its dark variant, by the same rule the web view answers
/// "prefers-color-scheme" with.
bool prefers_dark_appearance();

/// What the view shows where no page has painted yet; `colour` is "#rrggbb" (ignored if not).
void set_view_background(WebKitWebView* view, const std::string& colour);

/// A modal message dialog over `parent` with the parent's title, `message` and one "Aceptar"
/// button; it emits "response" when answered or closed. Not shown yet.
GtkWidget* new_message_dialog(GtkWidget* parent, const char* message);

/// Keeps a dropped file from replacing the page: nothing in the pages takes drops.
void refuse_drops(GtkWidget* view);

GObjectPtr<GAppLaunchContext> new_launch_context();

/// Sets the icon of every window from PNG bytes; false if they do not decode.
bool set_default_icon(std::string_view png);

}  // namespace mercavo::platform::gtk::compat
