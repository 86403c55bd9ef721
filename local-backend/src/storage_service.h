#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "backend_context.h"
#include "expected.h"

namespace mercavo::backend {

/// The one bucket the pages use.
inline constexpr std::string_view kDocumentsBucket = "documents";

/// Largest object an upload may store: the hosted service's default (50 MB).
inline constexpr std::size_t kMaxObjectBytes = std::size_t{50} * 1024 * 1024;

/// The storage service's answer to an object over kMaxObjectBytes, as the hosted one words it.
void send_object_too_large(httplib::Response& response);

/// An object name as stored: segments joined by "/", none empty, "." or "..", no control
/// characters. Anything else is refused rather than repaired.
bool is_valid_object_name(std::string_view name);

/// storage/v1: upload (refused when the object exists unless x-upsert is "true"), public read,
/// and removal by `prefixes`. Writes are limited to paths under a business the caller owns.
/// Files live in the data folder under a digest of the name, never under the name itself.
void register_storage_routes(httplib::Server& server, BackendContext& context);

}  // namespace mercavo::backend
