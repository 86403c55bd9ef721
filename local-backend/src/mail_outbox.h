#pragma once

#include <httplib.h>

#include <string_view>

#include "backend_context.h"
#include "database.h"
#include "expected.h"

namespace mercavo::backend {

/// Stores a mail instead of sending it; the caller holds the database lock.
Expected<Done, DbError> record_mail(Database& database, std::string_view recipient,
                                    std::string_view subject, std::string_view kind,
                                    std::string_view link);

/// /_dev/mail (a small inbox page) and /_dev/mail.json (newest first).
void register_mail_routes(httplib::Server& server, BackendContext& context);

}  // namespace mercavo::backend
