/*
 * Checks route membership by binary search, so `routes` must be sorted in ascending order.
 */
#include "route_table.h"

#include <algorithm>

namespace mercavo::store {

bool is_route(std::span<const std::string_view> routes, std::string_view canonical_path) {
  return std::binary_search(routes.begin(), routes.end(), canonical_path);
}

}  // namespace mercavo::store
