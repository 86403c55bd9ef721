/*
 * Keeps a mutex-guarded map from a spent token's digest to the answer of its rotation. Each
 * remember and each lookup first prunes entries as old as the interval, so a lookup never returns
 * one.
 */
#include "recent_refreshes.h"

namespace mercavo::backend {

void RecentRefreshes::set_interval(std::chrono::seconds interval) {
  std::lock_guard lock(mutex_);
  interval_ = interval;
}

void RecentRefreshes::remember(const std::string& digest, const nlohmann::json& answer,
                               Clock::time_point now) {
  std::lock_guard lock(mutex_);
  forget_old(now);
  // Remembering a digest again replaces its answer and restarts its age.
  entries_[digest] = {answer, now};
}

std::optional<nlohmann::json> RecentRefreshes::answer_for(const std::string& digest,
                                                          Clock::time_point now) {
  std::lock_guard lock(mutex_);
  forget_old(now);
  const auto found = entries_.find(digest);
  if (found == entries_.end())
    return std::nullopt;
  return found->second.answer;
}

void RecentRefreshes::forget_old(Clock::time_point now) {
  // With 10 s, an entry stored at 0 s still answers at 9 s and is gone at 10 s. A changed interval
  // applies to stored entries at the next call.
  std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.at >= interval_; });
}

}  // namespace mercavo::backend
