#pragma once

#include "caller.h"
#include "database.h"

namespace mercavo::backend {

/// True for the anonymous role and for a user whose token's session is still open: a token
/// outlives its session (sign-out, a password change, a reused refresh token) by up to an hour,
/// and must not keep its access that long. Takes the database lock.
bool session_is_live(Database& database, const Caller& caller);

}  // namespace mercavo::backend
