/*
 * Holds one socket and the bytes received on it: receive appends to the buffer, consume moves a
 * read offset forward, and the buffer is emptied once everything in it is consumed, so it does not
 * keep growing across requests.
 */
#include "connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mercavo::http {

Connection::~Connection() {
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
}

void Connection::consume(std::size_t count) {
  // Clamped to the pending bytes, so consuming too much just empties the buffer.
  consumed_ += std::min(count, buffer_.size() - consumed_);
  if (consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  }
}

void Connection::replace_pending(std::size_t count, std::string_view text) {
  buffer_.replace(consumed_, std::min(count, buffer_.size() - consumed_), text);
}

Connection::Received Connection::receive(std::size_t limit) {
  const std::size_t old_size = buffer_.size();
  // Grows the buffer first so recv writes straight into it, then shrinks it to what actually
  // arrived.
  buffer_.resize(old_size + limit);
  ssize_t got;
  do {
    got = ::recv(fd_, buffer_.data() + old_size, limit, MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  buffer_.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got > 0)
    return Received::kData;
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    return Received::kWouldBlock;
  // A zero-byte recv means the peer closed; any other error is treated the same way.
  return Received::kClosed;
}

void Connection::send_now(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t sent = ::send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent <= 0)
      return;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace mercavo::http
