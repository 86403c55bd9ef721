/*
 * Helpers shared by the HTTP handlers: the origin check and CORS headers, JSON output that
 * replaces bad UTF-8 instead of throwing, query parameters, percent-encoding and HTML escaping.
 */
#include "http_support.h"

#include <regex>

namespace mercavo::backend {
namespace {

constexpr const char* kAllowedHeaders =
    "apikey, authorization, content-type, x-client-info, x-supabase-api-version, "
    "accept-profile, content-profile, prefer, x-upsert, cache-control, accept";
constexpr const char* kExposedHeaders = "X-Supabase-Api-Version, Content-Range";

}  // namespace

bool is_allowed_origin(std::string_view origin) {
  static const std::regex kLoopback(R"(http://(127\.0\.0\.1|localhost)(:[0-9]{1,5})?)");
  return origin == "mercavo://app" || std::regex_match(origin.begin(), origin.end(), kLoopback);
}

void add_cors_headers(const httplib::Request& request, httplib::Response& response) {
  const std::string origin = request.get_header_value("Origin");
  // Vary is set even when no CORS headers follow, because the answer differs by Origin and a cache
  // must not reuse it across origins.
  response.set_header("Vary", "Origin");
  if (origin.empty() || !is_allowed_origin(origin))
    return;
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Access-Control-Allow-Methods",
                      "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
  response.set_header("Access-Control-Allow-Headers", kAllowedHeaders);
  response.set_header("Access-Control-Expose-Headers", kExposedHeaders);
  // Browsers may cache the preflight answer for 3600 seconds.
  response.set_header("Access-Control-Max-Age", "3600");
}

std::string dump_json(const nlohmann::ordered_json& value) {
  // An indent of -1 gives compact text, and replace substitutes invalid UTF-8 instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string dump_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void send_json(httplib::Response& response, int status, const nlohmann::json& body,
               const char* content_type) {
  response.status = status;
  response.set_content(dump_json(body), content_type);
}

void send_json(httplib::Response& response, int status, const nlohmann::ordered_json& body,
               const char* content_type) {
  response.status = status;
  response.set_content(dump_json(body), content_type);
}

QueryParams query_params(const httplib::Request& request) {
  return {request.params.begin(), request.params.end()};
}

std::string loggable_path(const httplib::Request& request) {
  return request.path;
}

std::string url_encode(std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  // Reading unsigned char keeps bytes above 0x7F positive for isalnum and the hex lookup. For
  // example, UTF-8 'é' (0xC3 0xA9) becomes "%C3%A9" and a space becomes "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high nibble comes first, then the low one: 0x2F gives kHex[2] and kHex[15], which is
      // "%2F".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

std::string html_escape(std::string_view text) {
  // Escaping both quote kinds lets the result sit in element text or in an attribute value quoted
  // either way.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace mercavo::backend
