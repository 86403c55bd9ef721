#include "hash_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace mercavo::backend {
namespace {

// Niceness of the pool's threads: below the request threads, so a burst of sign-ins slows
// sign-ins rather than everything else.
constexpr int kNiceness = 5;

}  // namespace

HashPool& HashPool::shared() {
  static HashPool pool(std::max(1u, std::thread::hardware_concurrency() / 2));
  return pool;
}

HashPool::HashPool(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i)
    threads_.emplace_back([this] { work(); });
}

HashPool::~HashPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_)
    thread.join();
}

std::string HashPool::run(std::function<std::string()> derive) {
  std::packaged_task<std::string()> task(std::move(derive));
  auto result = task.get_future();
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
  return result.get();
}

void HashPool::work() {
  // Linux keeps a niceness per thread; failing to lower it only costs the priority.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
  std::unique_lock lock(mutex_);
  while (true) {
    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty())
      return;  // stopping, with nothing left to derive
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace mercavo::backend
