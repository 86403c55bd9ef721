/*
 * Gates page messages. A message passes only with the exact, non-empty channel key, the permitted
 * window label and a page URI on the local origin.
 */
#include "permissions.h"

namespace mercavo::app {

bool is_local_page(std::string_view uri, std::string_view origin) {
  if (!uri.starts_with(origin))
    return false;
  const std::string_view rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::optional<std::string> refusal(const platform::PageMessage& message, std::string_view key,
                                   const Permissions& permissions) {
  // An empty configured key refuses everything, so it never matches an empty message key.
  if (key.empty() || message.key != key)
    return "message without the channel key";
  if (message.window_label != permissions.window_label)
    return "window not allowed: " + message.window_label;
  if (!is_local_page(message.page_uri, permissions.local_origin))
    return "origin not allowed";
  return std::nullopt;
}

}  // namespace mercavo::app
