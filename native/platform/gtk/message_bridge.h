#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "web_view_platform.h"

namespace mercavo::platform::gtk {

/// The string fields of a page's message object; anything else reads as empty.
PageMessage read_page_message(JSCValue* value, std::string window_label, std::string page_uri);

/// Resolves the page's promise with the reply text, or rejects it with the text as the error.
void send_reply(WebKitScriptMessageReply* reply, JSCValue* message, const Reply& answer);

}  // namespace mercavo::platform::gtk
