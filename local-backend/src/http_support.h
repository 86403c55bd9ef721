#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rest_query.h"

namespace mercavo::backend {

/// The pages' origins: the private scheme's, or any loopback HTTP origin (browser tests).
bool is_allowed_origin(std::string_view origin);

/// CORS answer headers for the request's origin, when that origin is allowed.
void add_cors_headers(const httplib::Request& request, httplib::Response& response);

/// JSON text that never throws, whatever strings the value holds.
std::string dump_json(const nlohmann::ordered_json& value);
std::string dump_json(const nlohmann::json& value);

void send_json(httplib::Response& response, int status, const nlohmann::json& body,
               const char* content_type = "application/json; charset=utf-8");
void send_json(httplib::Response& response, int status, const nlohmann::ordered_json& body,
               const char* content_type = "application/json; charset=utf-8");

/// The request's query parameters (decoded) as name/value pairs.
QueryParams query_params(const httplib::Request& request);

/// The path with the query cut off, for log lines: queries may carry one-time tokens.
std::string loggable_path(const httplib::Request& request);

/// Percent-encodes everything but unreserved characters (RFC 3986).
std::string url_encode(std::string_view text);

std::string html_escape(std::string_view text);

}  // namespace mercavo::backend
