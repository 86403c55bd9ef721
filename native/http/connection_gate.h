#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "connection.h"
#include "request_workers.h"

namespace mercavo::http {

/// Limits of the gate and its workers.
struct GateLimits {
  std::chrono::milliseconds head_timeout;
  std::size_t max_head_bytes;
  std::size_t max_connections;
  std::size_t max_workers;
};

/// Waits, on one thread for every connection, until a request's head is complete, then hands the
/// connection to a worker. A client that sends its head slowly (or not at all) therefore holds
/// no worker, and loses its connection when the head timeout passes.
class ConnectionGate {
 public:
  /// Answers the request whose head is pending on the connection; true keeps it open.
  using Serve = std::function<bool(Connection&)>;

  ConnectionGate(GateLimits limits, Serve serve);
  /// Closes every waiting connection and stops the workers once their requests are answered.
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  /// Takes over an accepted socket.
  void admit(int fd);

 private:
  void enqueue(std::unique_ptr<Connection> connection);
  void poll_loop();
  void take_incoming(std::vector<std::unique_ptr<Connection>>& waiting);
  /// Reads what arrived; true when the connection left the waiting list (served or closed).
  bool on_readable(std::unique_ptr<Connection>& connection);
  /// True when the head is complete (and the connection was handed on) or refused.
  bool dispatch_if_ready(std::unique_ptr<Connection>& connection);
  void answer(std::unique_ptr<Connection> connection);
  void wake() const;

  const GateLimits limits_;
  const Serve serve_;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> incoming_;
  bool stopping_ = false;
  // Declared last: the workers and the poller stop before the members they use go away.
  std::unique_ptr<RequestWorkers> workers_;
  std::thread poller_;
};

}  // namespace mercavo::http
