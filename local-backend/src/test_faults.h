#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

#include "backend_context.h"

namespace mercavo::backend {

/// Test runs only (`--test-faults`): `POST /_dev/refuse-inserts` with {"table", "user_id"} makes
/// the backend refuse that user's inserts into that table from then on, so a screen's failure
/// path runs against the real service. Without the option the route does not exist.
void register_fault_routes(httplib::Server& server, BackendContext& context);

/// True when a test asked to refuse this user's inserts into `table`. The caller holds the
/// database lock, which also guards the list.
bool insert_refused(const BackendContext& context, std::string_view table,
                    const std::optional<std::string>& user_id);

}  // namespace mercavo::backend
