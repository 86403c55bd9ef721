#pragma once

#include <gio/gio.h>

#include <string_view>

#include "g_ptr.h"
#include "signal_connection.h"
#include "web_view_platform.h"

namespace mercavo::platform::gtk {

/// The application registered on the session bus under its id (GApplication): the bus keeps one
/// primary; a later start finds it remote and sends it its address with the Open call.
class GApplicationInstance final : public AppInstance {
 public:
  /// Registers `application` (made with G_APPLICATION_HANDLES_OPEN); it is remote afterwards when
  /// another process holds the id.
  explicit GApplicationInstance(GObjectPtr<GApplication> application);
  GApplicationInstance(const GApplicationInstance&) = delete;
  GApplicationInstance& operator=(const GApplicationInstance&) = delete;

  bool is_secondary() const override;
  std::optional<Error> hand_over(std::string_view address) override;
  void set_receiver(HandOverReceiver receiver) override;

 private:
  static void on_open(GApplication* application, GFile** files, gint count, const gchar* hint,
                      gpointer self) noexcept;
  static void on_activate(GApplication* application, gpointer self) noexcept;
  void deliver(std::string_view address) noexcept;

  GObjectPtr<GApplication> application_;
  HandOverReceiver receiver_;
  // Last, so the handlers are disconnected before the receiver goes away.
  std::vector<SignalConnection> connections_;
};

}  // namespace mercavo::platform::gtk
