#pragma once

#include <string>
#include <string_view>

namespace mercavo {

/// The pieces joined front to back into one string, with one allocation. Use it instead of
/// `"text" + function_returning_string()`: that form inserts at the front of the temporary, which
/// GCC 12 at -O3 reports as an overlapping copy that cannot happen (-Wrestrict, GCC bug 105651).
template <class... Pieces>
std::string concat(const Pieces&... pieces) {
  std::string out;
  out.reserve((std::string_view(pieces).size() + ...));
  (out.append(std::string_view(pieces)), ...);
  return out;
}

}  // namespace mercavo
