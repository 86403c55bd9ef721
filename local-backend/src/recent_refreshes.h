#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mercavo::backend {

/// How long a just-rotated refresh token still gets the answer of its rotation: tabs and timers
/// that refresh at the same moment all receive the same new pair instead of ending the session.
inline constexpr std::chrono::seconds kRefreshReuseInterval{10};

/// The answers of recent refresh-token rotations, by the spent token's digest, kept in memory
/// for the reuse interval only (tokens are never stored in the clear).
class RecentRefreshes {
 public:
  using Clock = std::chrono::steady_clock;

  /// Shortens or lengthens the interval (tests of the reuse that ends a session).
  void set_interval(std::chrono::seconds interval);

  void remember(const std::string& digest, const nlohmann::json& answer,
                Clock::time_point now = Clock::now());
  /// The answer given when `digest` was rotated, if that was within the reuse interval.
  std::optional<nlohmann::json> answer_for(const std::string& digest,
                                           Clock::time_point now = Clock::now());

 private:
  struct Entry {
    nlohmann::json answer;
    Clock::time_point at;
  };
  void forget_old(Clock::time_point now);

  std::mutex mutex_;
  std::chrono::seconds interval_ = kRefreshReuseInterval;
  std::map<std::string, Entry> entries_;
};

}  // namespace mercavo::backend
