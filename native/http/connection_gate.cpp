/*
 * Keeps each accepted connection on one polling thread until its request head has fully arrived,
 * then submits it to the workers. admit and workers finishing an answer both push into incoming_
 * under the mutex and write to the eventfd to wake the poller. The poller moves them into its own
 * waiting list, polls them with a timeout set by the nearest deadline, and closes those whose
 * heads are too large or too late. A connection serve_ keeps open goes through the same path
 * again.
 */
#include "connection_gate.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "request_head.h"

namespace mercavo::http {
namespace {

constexpr std::string_view kTimeout =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: "
    "0\r\n\r\n";
constexpr std::size_t kReceiveChunk = 4096;

}  // namespace

ConnectionGate::ConnectionGate(GateLimits limits, Serve serve)
    : limits_(limits), serve_(std::move(serve)), wake_fd_(::eventfd(0, EFD_NONBLOCK)) {
  workers_ = std::make_unique<RequestWorkers>(
      limits_.max_workers,
      [this](std::unique_ptr<Connection> connection) { answer(std::move(connection)); });
  poller_ = std::thread([this] { poll_loop(); });
}

ConnectionGate::~ConnectionGate() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  poller_.join();
  // Workers may still hand connections back; with stopping_ set they are closed instead.
  workers_.reset();
  // Connections queued before stopping_ was set but never taken by the poller close here.
  incoming_.clear();
  ::close(wake_fd_);
}

void ConnectionGate::wake() const {
  const std::uint64_t one = 1;
  // Adds one to the eventfd counter; several wakes before the poller reads it collapse into one
  // readable event.
  [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
}

void ConnectionGate::admit(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  enqueue(std::make_unique<Connection>(fd));
}

void ConnectionGate::enqueue(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_)
      return;  // the connection closes here
    // Every entry, including a connection handed back by a worker, gets a fresh head deadline.
    connection->deadline = Clock::now() + limits_.head_timeout;
    incoming_.push_back(std::move(connection));
  }
  wake();
}

void ConnectionGate::answer(std::unique_ptr<Connection> connection) {
  bool keep = false;
  try {
    keep = serve_(*connection);
  } catch (...) {
    keep = false;  // nothing may escape a worker thread
  }
  if (keep)
    enqueue(std::move(connection));
}

void ConnectionGate::take_incoming(std::vector<std::unique_ptr<Connection>>& waiting) {
  std::vector<std::unique_ptr<Connection>> arrived;
  {
    std::lock_guard lock(mutex_);
    arrived.swap(incoming_);
  }
  for (auto& connection : arrived) {
    // A connection handed back after an answer may already hold its next request.
    if (dispatch_if_ready(connection))
      continue;
    if (waiting.size() >= limits_.max_connections)
      continue;  // over the limit: closed at once
    waiting.push_back(std::move(connection));
  }
}

bool ConnectionGate::dispatch_if_ready(std::unique_ptr<Connection>& connection) {
  const std::string_view pending = connection->pending();
  const std::size_t end = head_end(pending);
  // No end of head yet: it may keep waiting until the pending bytes exceed the head limit.
  if (end == std::string_view::npos) {
    if (pending.size() <= limits_.max_head_bytes)
      return false;
    connection->send_now(kHeadTooLarge);
    connection.reset();
    return true;
  }
  // A complete head longer than the limit is refused the same way.
  if (end > limits_.max_head_bytes) {
    connection->send_now(kHeadTooLarge);
    connection.reset();
    return true;
  }
  // Only when the rewritten head differs in length is the pending head replaced, so the worker
  // parses the rewritten text.
  const std::string head = head_with_usable_range(pending.substr(0, end));
  if (head.size() != end)
    connection->replace_pending(end, head);
  workers_->submit(std::move(connection));
  return true;
}

bool ConnectionGate::on_readable(std::unique_ptr<Connection>& connection) {
  while (true) {
    switch (connection->receive(kReceiveChunk)) {
      case Connection::Received::kClosed:
        connection.reset();
        return true;
      case Connection::Received::kWouldBlock:
        // Everything available has been read; now check whether the head is complete.
        return dispatch_if_ready(connection);
      case Connection::Received::kData:
        // Stops reading once the head limit is passed, so the buffer cannot grow without bound;
        // dispatch_if_ready then decides.
        if (connection->pending().size() > limits_.max_head_bytes)
          return dispatch_if_ready(connection);
        break;
    }
  }
}

void ConnectionGate::poll_loop() {
  std::vector<std::unique_ptr<Connection>> waiting;
  std::vector<pollfd> fds;
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_)
        return;
    }
    take_incoming(waiting);
    fds.assign(1, pollfd{wake_fd_, POLLIN, 0});
    auto next_deadline = Clock::time_point::max();
    for (const auto& connection : waiting) {
      fds.push_back(pollfd{connection->fd(), POLLIN, 0});
      next_deadline = std::min(next_deadline, connection->deadline);
    }
    int timeout = -1;
    if (next_deadline != Clock::time_point::max()) {
      // Rounded up so poll does not wake just before a deadline and spin; a deadline already
      // passed gives 0, an immediate return.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
      continue;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] const auto drained = ::read(wake_fd_, &count, sizeof count);
    }
    const auto now = Clock::now();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      auto& connection = waiting[i];
      // fds[i + 1] belongs to waiting[i] because index 0 is the eventfd; a connection that left
      // the list skips the deadline check.
      if (fds[i + 1].revents != 0 && on_readable(connection))
        continue;
      if (connection->deadline <= now) {
        // An idle connection just closes; one in the middle of a head hears why.
        if (!connection->pending().empty())
          connection->send_now(kTimeout);
        connection.reset();
      }
    }
    // Served, refused and timed-out connections were reset to null above and are removed here in
    // one pass.
    std::erase(waiting, nullptr);
  }
}

}  // namespace mercavo::http
