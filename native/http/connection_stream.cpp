/*
 * Adapts a Connection to the HTTP library's stream interface. Reads drain the bytes the gate
 * already buffered before touching the socket; after start_body they also count body bytes, and
 * each wait for input is cut short at the body deadline. Writes go out without blocking and wait
 * only while the socket's send buffer is full. Every wait is a poll bounded by the I/O timeout.
 */
#include "connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mercavo::http {
namespace {

// Each receive takes what is there up to this much; the library reads its head byte by byte.
constexpr std::size_t kReceiveChunk = std::size_t{16} * 1024;

void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  // Zeroed, so an unknown address family leaves ip empty and port untouched.
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

ConnectionStream::ConnectionStream(Connection& connection, std::chrono::milliseconds io_timeout,
                                   std::chrono::milliseconds body_timeout)
    : connection_(connection), io_timeout_(io_timeout), body_timeout_(body_timeout) {}

void ConnectionStream::start_body() {
  body_deadline_ = Clock::now() + body_timeout_;
  body_read_ = 0;
}

std::optional<std::size_t> ConnectionStream::body_bytes_read() const {
  if (!body_deadline_)
    return std::nullopt;
  return body_read_;
}

bool ConnectionStream::wait(short events) const {
  auto timeout = io_timeout_;
  // Example: with a 5 s I/O timeout and 2 s left until the body deadline, the poll waits 2 s; a
  // passed deadline gives 0.
  if (body_deadline_ && (events & POLLIN)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*body_deadline_ - Clock::now());
    timeout = std::clamp(left, std::chrono::milliseconds(0), timeout);
  }
  pollfd entry{connection_.fd(), events, 0};
  int ready;
  do {
    ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  // A hang-up or error also counts as ready, so the following read or send reports it instead of
  // waiting again.
  return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0;
}

bool ConnectionStream::is_readable() const {
  // Bytes already buffered make the stream readable without polling the socket.
  return !connection_.pending().empty() || wait(POLLIN);
}

bool ConnectionStream::is_writable() const {
  return wait(POLLOUT);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (connection_.pending().empty()) {
    while (true) {
      // A timeout gives -1 and a closed peer gives 0; a would-block result polls again.
      if (!wait(POLLIN))
        return -1;
      const auto received = connection_.receive(kReceiveChunk);
      if (received == Connection::Received::kData)
        break;
      if (received == Connection::Received::kClosed)
        return 0;
    }
  }
  const std::string_view pending = connection_.pending();
  const std::size_t count = std::min(size, pending.size());
  std::memcpy(ptr, pending.data(), count);
  connection_.consume(count);
  // Only bytes read after start_body count toward the body, so the head's bytes are not included.
  if (body_deadline_)
    body_read_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  while (true) {
    const ssize_t sent = ::send(connection_.fd(), ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0)
      return sent;
    if (errno == EINTR)
      continue;
    // A full send buffer waits for the socket to drain, bounded by the I/O timeout; any other
    // error fails the write.
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(POLLOUT))
      return -1;
  }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(connection_.fd(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_of(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(connection_.fd(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_of(address, ip, port);
}

}  // namespace mercavo::http
