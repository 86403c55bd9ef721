/*
 * Builds and runs the HTTP server on the loopback interface. BackendServer::create binds the port
 * first when one is given, then loads the secret, opens the database, applies the schema and fills
 * the shared BackendContext before install_routes registers the handlers. Each request passes the
 * pre-routing handler (body size check, then API key check), then its route, then the post-routing
 * handler that adds CORS headers. The error and exception handlers turn bodiless failures into
 * JSON messages. serve calls listen_after_bind, so a bind must already have succeeded, either
 * inside create or through a direct call.
 */
#include "server.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "access_token.h"
#include "auth_routes.h"
#include "caller.h"
#include "http_support.h"
#include "mail_outbox.h"
#include "maps_stand_in.h"
#include "rest_routes.h"
#include "schema.h"
#include "secret_file.h"
#include "storage_service.h"
#include "test_faults.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

constexpr const char* kDatabaseFile = "mercavo.db";

bool needs_api_key(const httplib::Request& request) {
  // Preflight requests carry no apikey header, so they pass through to the catch-all 204 route.
  // Paths outside the three API prefixes need no key either.
  if (request.method == "OPTIONS")
    return false;
  const std::string& path = request.path;
  // E-mail links and public files are opened by browsers that send no headers.
  if (request.method == "GET" &&
      (path == "/auth/v1/verify" || path.rfind("/storage/v1/object/public/", 0) == 0)) {
    return false;
  }
  return path.rfind("/auth/v1/", 0) == 0 || path.rfind("/rest/v1/", 0) == 0 ||
         path.rfind("/storage/v1/", 0) == 0;
}

// rfind(prefix, 0) can only match at position 0, so this is a starts-with test.
bool is_storage_path(const httplib::Request& request) {
  return request.path.rfind("/storage/v1/", 0) == 0;
}

/// JSON bodies keep the smaller limit; only uploads may come close to kMaxRequestBytes. Runs
/// before the body is read, so an announced length is refused without reading it.
bool refuse_large_body(const httplib::Request& request, httplib::Response& response) {
  const std::string length = request.get_header_value("Content-Length");
  std::uint64_t bytes = 0;
  // A missing or non-numeric Content-Length leaves bytes at 0, so such a body is not refused here.
  // The payload limit set in install_routes still caps it.
  std::from_chars(length.data(), length.data() + length.size(), bytes);
  // Storage paths skip this check and are bounded only by kMaxRequestBytes.
  if (is_storage_path(request) || bytes <= kMaxBodyBytes)
    return false;
  send_json(response, 413, nlohmann::json{{"message", "Payload too large"}});
  return true;
}

httplib::Server::HandlerResponse check_api_key(const httplib::Request& request,
                                               httplib::Response& response,
                                               const BackendContext& context) {
  if (!needs_api_key(request))
    return httplib::Server::HandlerResponse::Unhandled;
  const std::string key = request.get_header_value("apikey");
  if (key.empty()) {
    send_json(response, 401,
              nlohmann::json{{"message", "No API key found in request"},
                             {"hint", "No `apikey` request header or url param was found."}});
    return httplib::Server::HandlerResponse::Handled;
  }
  if (!is_valid_api_key(key, context.secret, unix_now())) {
    send_json(
        response, 401,
        nlohmann::json{{"message", "Invalid API key"},
                       {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

void log_request(const httplib::Request& request, const httplib::Response& response) {
  // Path only: queries and bodies can carry tokens and passwords.
  std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), loggable_path(request).c_str(),
               response.status);
}

}  // namespace

Expected<std::unique_ptr<BackendServer>, std::string> BackendServer::create(
    const ServerOptions& options) {
  auto server = std::make_unique<BackendServer>(Key{});
  // Binding first lets a taken port fail before any folder, secret or database file is created.
  if (options.port) {
    auto bound = server->bind(*options.port);
    if (!bound)
      return fail(bound.error());
  }
  auto secret = load_or_create_secret(options.data_dir);
  if (!secret)
    return fail(secret.error());
  auto database = Database::open(options.data_dir / kDatabaseFile);
  if (!database)
    return fail("cannot open the database: " + database.error().message);
  // Runs on every start; the IF NOT EXISTS statements leave existing tables and data untouched.
  auto schema = (*database)->exec(schema_sql());
  if (!schema)
    return fail("cannot create the schema: " + schema.error().message);
  BackendContext& context = server->context_;
  context.database = std::move(*database);
  context.data_dir = options.data_dir;
  context.secret = std::move(*secret);
  context.anon_key = anon_key(context.secret);
  context.autoconfirm = options.autoconfirm;
  context.password_iterations = options.password_iterations;
  context.test_faults = options.test_faults;
  server->install_routes();
  return server;
}

void BackendServer::install_routes() {
  // Caps every body at kMaxRequestBytes. refuse_large_body applies the smaller kMaxBodyBytes limit
  // to non-storage requests before the body is read.
  server_.set_payload_max_length(kMaxRequestBytes);
  // Headers and body leave in separate writes; without this, Nagle's algorithm meets the peer's
  // delayed ACK and every answer waits ~40 ms.
  server_.set_tcp_nodelay(true);
  server_.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        if (refuse_large_body(request, response))
          return httplib::Server::HandlerResponse::Handled;
        return check_api_key(request, response, context_);
      });
  server_.set_post_routing_handler(
      [](const httplib::Request& request, httplib::Response& response) {
        add_cors_headers(request, response);
      });
  // Answers every preflight with 204. The CORS headers come from the post-routing handler.
  server_.Options(
      ".*", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  server_.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& request, httplib::Response& response) {
        // A handler that already wrote a body keeps it. Only bare statuses, such as the 404 when
        // no route matches, get a JSON message.
        if (!response.body.empty())
          return httplib::Server::HandlerResponse::Unhandled;
        // Oversized uploads on storage paths get the storage-specific error shape instead of the
        // generic message.
        if (response.status == 413 && is_storage_path(request)) {
          send_object_too_large(response);
          return httplib::Server::HandlerResponse::Handled;
        }
        const std::string message = response.status == 404   ? "no Route matched with those values"
                                    : response.status == 413 ? "Payload too large"
                                                             : "Request failed";
        send_json(response, response.status, nlohmann::json{{"message", message}});
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
        send_json(response, 500, nlohmann::json{{"message", "Internal server error"}});
      });
  server_.set_logger(log_request);
  register_auth_routes(server_, context_);
  register_rest_routes(server_, context_);
  register_storage_routes(server_, context_);
  register_mail_routes(server_, context_);
  register_maps_routes(server_, context_.test_faults);
  // Fault-injection routes exist only when test_faults was requested in the options.
  if (context_.test_faults)
    register_fault_routes(server_, context_);
}

Expected<int, std::string> BackendServer::bind(int port) {
  const auto bound = server_.bind_loopback(port);
  if (!bound)
    return fail(http::bind_failure(port, bound.error));
  // Records the port reported by bind_loopback rather than the requested one, so base_url holds
  // the actual listening port.
  context_.base_url = "http://127.0.0.1:" + std::to_string(bound.port);
  return bound.port;
}

void BackendServer::serve() {
  server_.listen_after_bind();
}

void BackendServer::stop() {
  server_.stop();
}

void BackendServer::wait_until_ready() const {
  // Polls every millisecond until the server reports that it is listening; it does not return if
  // the server never starts.
  while (!server_.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace mercavo::backend
