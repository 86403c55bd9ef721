#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace mercavo::http {

class Connection;
class ConnectionGate;

/// Limits of a LoopbackServer; the defaults suit the pages, the tests and the benchmarks.
struct ServerLimits {
  /// A request's head must be complete this long after its connection opened or went idle.
  std::chrono::milliseconds head_timeout{5000};
  /// A request's body must have arrived this long after its head.
  std::chrono::milliseconds body_timeout{30000};
  /// The longest wait for one read or write of a request being answered.
  std::chrono::milliseconds io_timeout{5000};
  /// The longest request head (request line and headers) accepted.
  std::size_t max_head_bytes = std::size_t{16} * 1024;
  /// Threads answering requests, started as needed.
  std::size_t max_workers = 64;
  /// Connections open at once; more are closed on arrival.
  std::size_t max_connections = 1024;
  /// Requests answered on one connection before it closes.
  std::size_t max_requests_per_connection = 1000;
};

/// The port a server listens on, or the errno of why it cannot.
struct BindResult {
  int port = -1;
  int error = 0;
  explicit operator bool() const { return port > 0; }
};

/// An HTTP server on 127.0.0.1 for the local backend and mercavo-serve. Unlike a plain
/// httplib::Server it never shares its port (a second server on it fails to bind instead of
/// receiving half of the connections), gathers request heads on one thread for all connections
/// so slow clients hold no worker, and leaves Range to the handlers (httplib clears no bounds
/// and multiplies the body for a list of ranges).
class LoopbackServer : public httplib::Server {
 public:
  explicit LoopbackServer(ServerLimits limits = {});
  ~LoopbackServer() override;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Binds 127.0.0.1:`port` exclusively; port 0 picks a free one.
  BindResult bind_loopback(int port);

  /// Prepares a parsed request for the handlers: the library's own ranges are dropped (see above).
  static void prepare_request(httplib::Request& request);

 private:
  class GateQueue;
  bool process_and_close_socket(socket_t sock) override;
  /// Answers the request whose head is pending; true when the connection may stay open.
  bool serve_one(Connection& connection);

  ServerLimits limits_;
  ConnectionGate* gate_ = nullptr;  // the running listen loop's gate, owned by its task queue
};

/// One line for a failed bind: "port N is already in use", or the system's reason.
std::string bind_failure(int port, int error);

}  // namespace mercavo::http
