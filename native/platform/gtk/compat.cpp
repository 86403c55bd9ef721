/*
 * Implements the toolkit calls with WebKitGTK 4.1 and GTK 3: starting the toolkit, a web context
 * with per-application storage and its sandbox, web views that get their settings at construction,
 * top-level windows, theme detection, a dialog and the default icon. Functions returning
 * GObjectPtr hand the caller one strong reference; functions returning a raw GtkWidget pointer or
 * taking one leave ownership with GTK.
 */
#include "compat.h"

#include <gdk/gdkx.h>

#include <string>

namespace mercavo::platform::gtk::compat {

bool init_toolkit() noexcept {
  // Null argc and argv mean GTK parses no options; gtk_init_check returns false instead of
  // aborting when no display opens.
  return gtk_init_check(nullptr, nullptr);
}

GObjectPtr<WebKitWebContext> new_web_context(std::string_view bundle_identifier) {
  const std::string id(bundle_identifier);
  // Both paths are GLib strings freed by GCharPtr on return; with identifier B, data goes to the
  // user data directory's B folder and cache to the user cache directory's B folder.
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr));
  auto manager = adopt(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  auto context = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  // Off by default in 4.1 (always on in 6.0); must be set before the first web process starts.
  webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
  return context;
}

GObjectPtr<WebKitWebView> new_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                                       bool automation, bool hardware_acceleration) {
  // The settings go in with the view, so its first document is already drawn the chosen way.
  auto settings = adopt(webkit_settings_new());
  // Only ALWAYS or NEVER is set, never on-demand, so the caller's choice is not overridden by
  // WebKit.
  webkit_settings_set_hardware_acceleration_policy(
      settings.get(), hardware_acceleration ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                            : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // g_object_new gives a widget a floating reference; retain sinks it, so the returned handle
  // holds the one strong reference.
  return retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings.get(), "is-controlled-by-automation", automation, nullptr)));
}

GObjectPtr<GtkWidget> new_window() {
  // GTK 3 owns toplevels itself; this reference is ours, dropped after the window is destroyed.
  return GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
}

void set_window_child(GtkWidget* window, GtkWidget* child) {
  // A GTK 3 window is a GtkBin holding one child, which window_child reads back.
  gtk_container_add(GTK_CONTAINER(window), child);
}

GtkWidget* window_child(GtkWidget* window) {
  return gtk_bin_get_child(GTK_BIN(window));
}

void center_window(GtkWidget* window) {
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
}

void present_window(GtkWidget* window) {
  // show_all also shows the child web view; present then maps, raises and focuses the window.
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
}

void bring_to_front(GtkWidget* window) {
  // Null until the window has been realized; then the plain present is used.
  GdkWindow* shown = gtk_widget_get_window(window);
  // With GDK_CURRENT_TIME an X11 window manager's focus-stealing prevention may only flash the
  // window; the server's own time counts as a user request.
  if (shown && GDK_IS_X11_WINDOW(shown))
    gtk_window_present_with_time(GTK_WINDOW(window), gdk_x11_get_server_time(shown));
  else
    gtk_window_present(GTK_WINDOW(window));
}

void destroy_window(GtkWidget* window) {
  gtk_widget_destroy(window);
}

bool prefers_dark_appearance() {
  // Matches theme names such as "Name-dark" and the GTK_THEME variant form "Name:dark".
  const auto dark_name = [](const char* name) {
    return name && (g_str_has_suffix(name, "-dark") || g_str_has_suffix(name, ":dark"));
  };
  // GTK_THEME overrides the settings for the whole toolkit, the web view included.
  if (const char* forced = g_getenv("GTK_THEME"))
    return dark_name(forced);
  // Example: prefer-dark FALSE with theme "Name" gives false; theme "Name-dark" gives true even
  // with prefer-dark FALSE.
  gboolean prefer_dark = FALSE;
  gchar* raw_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
               "gtk-theme-name", &raw_name, nullptr);
  // g_object_get returns a copy of the string property; GCharPtr frees it.
  const GCharPtr name(raw_name);
  return prefer_dark || dark_name(name.get());
}

void set_view_background(WebKitWebView* view, const std::string& colour) {
  GdkRGBA rgba;
  // An unparsable colour leaves the view's background as it was.
  if (gdk_rgba_parse(&rgba, colour.c_str()))
    webkit_web_view_set_background_color(view, &rgba);
}

GtkWidget* new_message_dialog(GtkWidget* parent, const char* message) {
  GtkWidget* box = gtk_message_dialog_new(
      GTK_WINDOW(parent),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", message);
  // GTK_BUTTONS_NONE plus this single button gives exactly one response, GTK_RESPONSE_OK, which is
  // also the default.
  gtk_dialog_add_button(GTK_DIALOG(box), "Aceptar", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  // `parent` must be a GtkWindow; the dialog borrows its title.
  gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(parent)));
  return box;
}

void refuse_drops(GtkWidget* view) {
  gtk_drag_dest_unset(view);
}

GObjectPtr<GAppLaunchContext> new_launch_context() {
  // The display's launch context comes back with a reference the caller owns, taken over here.
  return GObjectPtr<GAppLaunchContext>(
      G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gdk_display_get_default())));
}

bool set_default_icon(std::string_view png) {
  auto loader = adopt(gdk_pixbuf_loader_new());
  GError* raw = nullptr;
  // close runs only after a successful write, so raw holds at most one error, which GErrorPtr
  // frees.
  const bool decoded =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(),
                              &raw) &&
      gdk_pixbuf_loader_close(loader.get(), &raw);
  GErrorPtr error(raw);
  // The pixbuf is borrowed from the loader and handed to GTK before the loader is released.
  GdkPixbuf* icon = decoded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (icon)
    gtk_window_set_default_icon(icon);
  return icon != nullptr;
}

}  // namespace mercavo::platform::gtk::compat
