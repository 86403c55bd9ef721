#pragma once

#include <webkit2/webkit2.h>

#include "web_view_platform.h"

namespace mercavo::platform::gtk {

/// Answers one request of the private scheme with what `handler` returns for its path.
void answer_scheme_request(WebKitURISchemeRequest* request, const SchemeHandler& handler) noexcept;

}  // namespace mercavo::platform::gtk
