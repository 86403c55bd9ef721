/*
 * Turns the system clock into Unix seconds and ISO-8601 UTC text. format_utc is shared by the
 * whole-second form and the microsecond form.
 */
#include "time_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace mercavo::backend {
namespace {

std::string format_utc(std::int64_t seconds, const char* suffix) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fills UTC parts. tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1
  // are added below.
  gmtime_r(&time, &parts);
  // Room for every field at its widest int, so the text is never cut (and GCC can tell).
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%s", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, suffix);
  return buffer;
}

}  // namespace

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string iso_now() {
  // One clock reading is split into seconds and fraction, so the two always agree. For example,
  // 5000123 microseconds give 5 seconds and ".000123Z".
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, ".%06lldZ", static_cast<long long>(micros % 1000000));
  return format_utc(micros / 1000000, fraction);
}

std::string iso_time(std::int64_t unix_seconds) {
  return format_utc(unix_seconds, "Z");
}

}  // namespace mercavo::backend
