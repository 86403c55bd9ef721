#pragma once

#include <httplib.h>

#include "backend_context.h"

namespace mercavo::backend {

/// auth/v1: sign-up, tokens, e-mail links, recovery and the signed-in user.
void register_auth_routes(httplib::Server& server, BackendContext& context);

}  // namespace mercavo::backend
