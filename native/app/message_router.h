#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "permissions.h"
#include "web_view_platform.h"

namespace mercavo::app {

/// Command names pages may send.
inline constexpr std::string_view kOpenCommand = "open";
inline constexpr std::string_view kFetchCommand = "fetch";

/// Answers page messages: authorises each one, then runs its command.
class MessageRouter {
 public:
  using Opener = std::function<void(std::string_view address)>;

  MessageRouter(std::string key, Permissions permissions, Opener open);

  platform::Reply handle(const platform::PageMessage& message) const;

 private:
  platform::Reply open(const std::string& address) const;

  std::string key_;
  Permissions permissions_;
  Opener open_;
};

}  // namespace mercavo::app
