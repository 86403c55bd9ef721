#pragma once

#include <httplib.h>

#include "backend_context.h"

namespace mercavo::backend {

/// rest/v1: reads and writes of the public tables, and the one remote procedure.
void register_rest_routes(httplib::Server& server, BackendContext& context);

}  // namespace mercavo::backend
