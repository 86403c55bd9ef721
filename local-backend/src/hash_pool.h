#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mercavo::backend {

/// Runs password key derivations (a few hundred milliseconds of processor time each) on threads
/// of their own, at a lower scheduling priority. A sign-in then waits for its turn instead of
/// taking a processor from the requests served beside it, whose latency stays put.
class HashPool {
 public:
  /// The process's pool: half the processors, at least one thread.
  static HashPool& shared();

  explicit HashPool(std::size_t threads);
  ~HashPool();
  HashPool(const HashPool&) = delete;
  HashPool& operator=(const HashPool&) = delete;

  /// Runs `derive` on a pool thread and waits for its result.
  std::string run(std::function<std::string()> derive);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<std::string()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace mercavo::backend
