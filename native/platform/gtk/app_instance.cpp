#include "app_instance.h"

#include <string>
#include <vector>

namespace mercavo::platform::gtk {

GApplicationInstance::GApplicationInstance(GObjectPtr<GApplication> application)
    : application_(std::move(application)) {
  connections_.emplace_back(application_.get(), "open", G_CALLBACK(on_open), this);
  connections_.emplace_back(application_.get(), "activate", G_CALLBACK(on_activate), this);
}

bool GApplicationInstance::is_secondary() const {
  return g_application_get_is_remote(application_.get());
}

std::optional<Error> GApplicationInstance::hand_over(std::string_view address) {
  if (address.empty()) {
    g_application_activate(application_.get());
  } else {
    // The address travels as the file's URI: for a scheme GIO does not know, the file keeps the
    // text exactly as given, query and fragment included.
    const std::string uri(address);
    auto file = adopt(g_file_new_for_uri(uri.c_str()));
    GFile* files[] = {file.get()};
    g_application_open(application_.get(), files, 1, "");
  }
  // The call is queued on the bus connection; it must leave before this process ends.
  GDBusConnection* bus = g_application_get_dbus_connection(application_.get());
  GError* raw = nullptr;
  if (bus && !g_dbus_connection_flush_sync(bus, nullptr, &raw)) {
    GErrorPtr error(raw);
    return Error{std::string("handing over to the running window failed: ") + error->message};
  }
  return std::nullopt;
}

void GApplicationInstance::set_receiver(HandOverReceiver receiver) {
  receiver_ = std::move(receiver);
}

void GApplicationInstance::deliver(std::string_view address) noexcept {
  try {
    if (receiver_)
      receiver_(address);
  } catch (...) {
    // A hand-over that fails leaves the window as it was.
  }
}

void GApplicationInstance::on_open(GApplication*, GFile** files, gint count, const gchar*,
                                   gpointer self) noexcept {
  auto* instance = static_cast<GApplicationInstance*>(self);
  for (gint i = 0; i < count; ++i) {
    GCharPtr uri(g_file_get_uri(files[i]));
    instance->deliver(uri ? uri.get() : "");
  }
}

void GApplicationInstance::on_activate(GApplication*, gpointer self) noexcept {
  static_cast<GApplicationInstance*>(self)->deliver("");
}

}  // namespace mercavo::platform::gtk

namespace mercavo::platform {

Result<std::unique_ptr<AppInstance>> claim_app_instance(std::string_view app_id) {
  const std::string id(app_id);
  if (!g_application_id_is_valid(id.c_str()))
    return Error{"\"" + id + "\" is not a valid application id"};
  auto application = gtk::adopt(g_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN));
  GError* raw = nullptr;
  // Without a session bus GLib carries on as a lone primary; an error here is a real failure.
  if (!g_application_register(application.get(), nullptr, &raw)) {
    gtk::GErrorPtr error(raw);
    return Error{std::string("registering with the session failed: ") + error->message};
  }
  return std::unique_ptr<AppInstance>(
      std::make_unique<gtk::GApplicationInstance>(std::move(application)));
}

}  // namespace mercavo::platform
