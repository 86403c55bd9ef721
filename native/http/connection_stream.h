#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "connection.h"

namespace mercavo::http {

/// The HTTP library's view of one request on a connection: reads come first from the bytes the
/// gate already received (the whole head is among them), then from the socket, each wait bounded
/// by the read timeout and by the body's deadline.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(Connection& connection, std::chrono::milliseconds io_timeout,
                   std::chrono::milliseconds body_timeout);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return connection_.fd(); }

  /// Called once the head is parsed: later reads are the body, due within the body timeout.
  void start_body();
  /// Body bytes read so far; nothing before start_body().
  std::optional<std::size_t> body_bytes_read() const;

 private:
  /// Waits until the socket can be read (or written) within the timeouts.
  bool wait(short events) const;

  Connection& connection_;
  std::chrono::milliseconds io_timeout_;
  std::chrono::milliseconds body_timeout_;
  std::optional<Clock::time_point> body_deadline_;
  std::size_t body_read_ = 0;
};

}  // namespace mercavo::http
