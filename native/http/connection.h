#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace mercavo::http {

using Clock = std::chrono::steady_clock;

/// One accepted socket (closed with this object) and the bytes received on it that no request
/// has read yet.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int fd() const { return fd_; }

  /// Received bytes not read yet.
  std::string_view pending() const { return std::string_view(buffer_).substr(consumed_); }
  /// Marks `count` pending bytes as read.
  void consume(std::size_t count);
  /// Replaces the first `count` pending bytes with `text`.
  void replace_pending(std::size_t count, std::string_view text);

  enum class Received { kData, kWouldBlock, kClosed };
  /// One non-blocking receive of up to `limit` bytes onto the pending bytes.
  Received receive(std::size_t limit);

  /// Writes all of `text` without waiting for a slow peer; best effort (error answers).
  void send_now(std::string_view text) const;

  /// Requests answered on this connection so far.
  std::size_t requests = 0;
  /// When the current request's head must be complete.
  Clock::time_point deadline;

 private:
  int fd_;
  std::string buffer_;
  std::size_t consumed_ = 0;
};

}  // namespace mercavo::http
