#pragma once

#include <cstdint>
#include <string>

namespace mercavo::backend {

/// Current Unix time in whole seconds.
std::int64_t unix_now();

/// Current time as ISO-8601 UTC text with microseconds ("2025-01-31T12:00:00.123456Z").
std::string iso_now();

/// Unix seconds as ISO-8601 UTC text ("2025-01-31T12:00:00Z").
std::string iso_time(std::int64_t unix_seconds);

}  // namespace mercavo::backend
