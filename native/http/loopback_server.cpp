#include "loopback_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "connection_gate.h"
#include "connection_stream.h"

namespace mercavo::http {
namespace {

/// The listening socket's options: address reuse for a quick restart, but no SO_REUSEPORT (the
/// library's default), which would let a second server listen on the same port.
void exclusive_socket_options(socket_t sock) {
  const int on = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

/// What a request said of its body: how long it is, unless it comes in chunks.
struct DeclaredBody {
  bool chunked = false;
  std::uint64_t length = 0;
};

DeclaredBody declared_body(const httplib::Request& request) {
  return {request.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos,
          request.get_header_value<std::uint64_t>("Content-Length")};
}

}  // namespace

/// httplib's task queue for one listen loop: it runs each accepted socket's task at once on the
/// accepting thread, where process_and_close_socket hands the socket to the gate. The gate lives
/// as long as the loop: the library calls shutdown() when the loop ends.
class LoopbackServer::GateQueue : public httplib::TaskQueue {
 public:
  explicit GateQueue(LoopbackServer& server) : server_(server) {
    gate_ = std::make_unique<ConnectionGate>(
        GateLimits{server.limits_.head_timeout, server.limits_.max_head_bytes,
                   server.limits_.max_connections, server.limits_.max_workers},
        [&server](Connection& connection) { return server.serve_one(connection); });
    server_.gate_ = gate_.get();
  }
  ~GateQueue() override { shutdown(); }

  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {
    server_.gate_ = nullptr;
    gate_.reset();
  }

 private:
  LoopbackServer& server_;
  std::unique_ptr<ConnectionGate> gate_;
};

LoopbackServer::LoopbackServer(ServerLimits limits) : limits_(limits) {
  set_socket_options(exclusive_socket_options);
  set_tcp_nodelay(true);
  // httplib owns the queue it gets from here (a raw pointer is its interface).
  new_task_queue = [this] { return std::make_unique<GateQueue>(*this).release(); };
}

LoopbackServer::~LoopbackServer() = default;

BindResult LoopbackServer::bind_loopback(int port) {
  errno = 0;
  const int bound =
      port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0)
    return {-1, errno == 0 ? EADDRNOTAVAIL : errno};
  // The library listens with a backlog of 5; a burst of clients connecting at once would see
  // dropped connection attempts and retry only a second later.
  ::listen(svr_sock_, SOMAXCONN);
  return {bound, 0};
}

void LoopbackServer::prepare_request(httplib::Request& request) {
  request.ranges.clear();
}

bool LoopbackServer::process_and_close_socket(socket_t sock) {
  if (gate_ == nullptr) {
    ::close(sock);
    return false;
  }
  gate_->admit(sock);
  return true;
}

bool LoopbackServer::serve_one(Connection& connection) {
  ConnectionStream stream(connection, limits_.io_timeout, limits_.body_timeout);
  const bool last = connection.requests + 1 >= limits_.max_requests_per_connection;
  bool closed = false;
  DeclaredBody body;
  const bool answered = process_request(stream, last, closed, [&](httplib::Request& request) {
    prepare_request(request);
    body = declared_body(request);
    stream.start_body();
  });
  ++connection.requests;
  // The next request starts after this one's body: when an answer came before the body was read
  // (a refused key, a body too large) or its end is unknown, the connection cannot go on.
  const auto read = stream.body_bytes_read();
  const bool body_read = read && !body.chunked && *read == body.length;
  return answered && !closed && !last && body_read;
}

std::string bind_failure(int port, int error) {
  if (error == EADDRINUSE)
    return "port " + std::to_string(port) + " is already in use";
  return "cannot listen on 127.0.0.1:" + std::to_string(port) + " (" + std::strerror(error) + ")";
}

}  // namespace mercavo::http
