#include "message_router.h"

#include "address_pattern.h"

namespace mercavo::app {

MessageRouter::MessageRouter(std::string key, Permissions permissions, Opener open)
    : key_(std::move(key)), permissions_(std::move(permissions)), open_(std::move(open)) {}

platform::Reply MessageRouter::handle(const platform::PageMessage& message) const {
  if (auto reason = refusal(message, key_, permissions_))
    return {.ok = false, .text = std::move(*reason)};
  if (message.command == kOpenCommand)
    return open(message.argument);
  // Native fetch is a known command with no allowed address: a page asking for it gets the
  // fetch refusal, not "command not allowed".
  if (message.command == kFetchCommand)
    return {.ok = false, .text = "url not allowed on the configured scope: " + message.argument};
  return {.ok = false, .text = "command not allowed: " + message.command};
}

platform::Reply MessageRouter::open(const std::string& address) const {
  if (!is_openable_address(address))
    return {.ok = false, .text = "address not allowed: " + address};
  open_(address);
  return {.ok = true, .text = {}};
}

}  // namespace mercavo::app
