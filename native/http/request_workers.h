#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "connection.h"

namespace mercavo::http {

/// Threads that answer requests whose heads are complete. They start as needed up to a maximum,
/// so requests that wait (a password check) do not hold up the others while threads are left.
class RequestWorkers {
 public:
  using Handler = std::function<void(std::unique_ptr<Connection>)>;

  RequestWorkers(std::size_t max_threads, Handler handler);
  /// Finishes the requests being answered, closes the queued connections, joins the threads.
  ~RequestWorkers();
  RequestWorkers(const RequestWorkers&) = delete;
  RequestWorkers& operator=(const RequestWorkers&) = delete;

  void submit(std::unique_ptr<Connection> connection);

 private:
  void run();

  const std::size_t max_threads_;
  const Handler handler_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<Connection>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  std::size_t starting_ = 0;
  bool stopping_ = false;
};

}  // namespace mercavo::http
