#pragma once

#include <glib-object.h>

#include "g_ptr.h"

namespace mercavo::platform::gtk {

/// A signal handler that its owner disconnects by destroying this object. Keeps the instance
/// alive so the disconnection never touches a finalised object.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
      : instance_(static_cast<GObject*>(g_object_ref(instance))),
        id_(g_signal_connect(instance, signal, callback, data)) {}
  ~SignalConnection() { disconnect(); }

  SignalConnection(SignalConnection&& other) noexcept
      : instance_(std::move(other.instance_)), id_(other.id_) {
    other.id_ = 0;
  }
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      instance_ = std::move(other.instance_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;

  void disconnect() noexcept {
    if (instance_ && id_ != 0 && g_signal_handler_is_connected(instance_.get(), id_))
      g_signal_handler_disconnect(instance_.get(), id_);
    id_ = 0;
    instance_.reset();
  }

 private:
  GObjectPtr<GObject> instance_;
  gulong id_ = 0;
};

}  // namespace mercavo::platform::gtk
