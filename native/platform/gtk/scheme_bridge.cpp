/*
 * Turns a SchemeHandler's answer into a WebKit scheme response. answer_scheme_request passes the
 * request's path to the handler. finish copies the returned body into a memory stream and sets the
 * status, content type and headers. fail ends the request with an I/O error when the handler
 * throws, using the exception's text when it has one.
 */
#include "scheme_bridge.h"

#include <exception>
#include <string>

#include "g_ptr.h"

namespace mercavo::platform::gtk {
namespace {

void finish(WebKitURISchemeRequest* request, SchemeResponse answer) {
  // g_memdup2 gives the stream its own copy of the body, freed with g_free, since answer is
  // destroyed when finish returns.
  auto stream =
      adopt(g_memory_input_stream_new_from_data(g_memdup2(answer.body.data(), answer.body.size()),
                                                static_cast<gssize>(answer.body.size()), g_free));
  auto response =
      adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  // Setting headers replaces all of them, Content-Type included, so it goes into the set too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void fail(WebKitURISchemeRequest* request, const char* message) noexcept {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, message));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

}  // namespace

void answer_scheme_request(WebKitURISchemeRequest* request, const SchemeHandler& handler) noexcept {
  try {
    // The raw path, still percent-encoded: the store decodes it exactly once.
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A request without a path reaches the handler as "/".
    finish(request, handler(path ? path : "/"));
  } catch (const std::exception& error) {
    fail(request, error.what());
  } catch (...) {
    fail(request, "request failed");
  }
}

}  // namespace mercavo::platform::gtk
