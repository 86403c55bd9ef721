/*
 * A thread pool that grows on demand: submit queues a connection and starts a thread only when
 * queued connections outnumber idle plus starting threads, up to the cap. Each thread waits on
 * ready_, takes the front connection and runs the handler with the lock released. All counters and
 * the queue are shared under mutex_.
 */
#include "request_workers.h"

#include <algorithm>

namespace mercavo::http {

RequestWorkers::RequestWorkers(std::size_t max_threads, Handler handler)
    : max_threads_(std::max<std::size_t>(max_threads, 1)), handler_(std::move(handler)) {}

RequestWorkers::~RequestWorkers() {
  // Queued connections are moved out under the lock and destroyed only at the end of the
  // destructor, after every thread has been joined.
  std::deque<std::unique_ptr<Connection>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  ready_.notify_all();
  for (auto& thread : threads_)
    thread.join();
}

void RequestWorkers::submit(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_)
      return;
    queue_.push_back(std::move(connection));
    // Example: 3 queued, 1 idle, 1 starting and room below the cap means 2 < 3, so one more thread
    // starts.
    if (idle_ + starting_ < queue_.size() && threads_.size() < max_threads_) {
      ++starting_;
      threads_.emplace_back([this] { run(); });
    }
  }
  ready_.notify_one();
}

void RequestWorkers::run() {
  std::unique_lock lock(mutex_);
  // submit counted this thread in starting_; from here it counts as idle while it waits.
  --starting_;
  while (true) {
    ++idle_;
    ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_)
      return;
    auto connection = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    handler_(std::move(connection));
    lock.lock();
  }
}

}  // namespace mercavo::http
