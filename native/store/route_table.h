#pragma once

#include <span>
#include <string_view>

namespace mercavo::store {

/// The paths of the route table (web/routes.json), local and bridged, in canonical form ("/login/")
/// and sorted; the not-found documents are not routes.
std::span<const std::string_view> route_paths();

/// True if `canonical_path` is one of `routes` (sorted, as route_paths gives them).
bool is_route(std::span<const std::string_view> routes, std::string_view canonical_path);

}  // namespace mercavo::store
