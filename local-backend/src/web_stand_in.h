#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace mercavo::backend {

/// The work-area stand-in page for a path and query (the fragment is shown by the page itself).
std::string stand_in_page(std::string_view path, std::string_view query);

/// Answers every GET on the stand-in's own server with that page.
void register_stand_in_routes(httplib::Server& server);

}  // namespace mercavo::backend
