/*
 * Checks a caller's token session under the database lock.
 */
#include "live_session.h"

#include "auth_store.h"

namespace mercavo::backend {

bool session_is_live(Database& database, const Caller& caller) {
  if (!caller.user_id)
    return true;
  if (caller.session_id.empty())
    return false;
  auto lock = database.lock();
  auto session = AuthStore(database).session(caller.session_id);
  // The check fails when the lookup errors, finds nothing, the session is revoked or it belongs to
  // another user.
  return session && *session && !(*session)->revoked && (*session)->user_id == *caller.user_id;
}

}  // namespace mercavo::backend
