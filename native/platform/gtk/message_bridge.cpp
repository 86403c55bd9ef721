/*
 * Converts between the page's JavaScript message and the platform's types. read_page_message
 * copies the key, command and argument string fields of the posted object into a PageMessage.
 * send_reply settles the page's pending reply with the handler's answer.
 */
#include "message_bridge.h"

#include "g_ptr.h"

namespace mercavo::platform::gtk {
namespace {

std::string string_property(JSCValue* object, const char* name) {
  auto property = adopt(jsc_value_object_get_property(object, name));
  // A missing property, or a number, null or object, reads as empty and is never converted to
  // text.
  if (!property || !jsc_value_is_string(property.get()))
    return {};
  GCharPtr text(jsc_value_to_string(property.get()));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

PageMessage read_page_message(JSCValue* value, std::string window_label, std::string page_uri) {
  const bool object = value && jsc_value_is_object(value);
  return {.window_label = std::move(window_label),
          .page_uri = std::move(page_uri),
          .key = object ? string_property(value, "key") : std::string(),
          .command = object ? string_property(value, "command") : std::string(),
          .argument = object ? string_property(value, "argument") : std::string()};
}

void send_reply(WebKitScriptMessageReply* reply, JSCValue* message, const Reply& answer) {
  if (!answer.ok) {
    webkit_script_message_reply_return_error_message(reply, answer.text.c_str());
    return;
  }
  // The reply string is created in the message's own JavaScript context.
  auto value = adopt(jsc_value_new_string(jsc_value_get_context(message), answer.text.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

}  // namespace mercavo::platform::gtk
