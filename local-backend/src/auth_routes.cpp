/*
 * Registers the auth/v1 HTTP routes on an httplib server and turns each request into a call on
 * AuthService or AuthTokens, then turns the Expected result into a JSON answer. Bodies pass
 * through body_of, which treats an empty body as an empty object and rejects unparsable, too-deep
 * or non-object JSON with 400 bad_json. Bearer-protected routes go through bearer_caller first.
 * The API version header chooses between the {code, message} error shape and the older {code,
 * error_code, msg} one. Every handler captures the BackendContext by reference, so it must outlive
 * the server.
 */
#include "auth_routes.h"

#include <regex>

#include "auth_service.h"
#include "auth_tokens.h"
#include "http_support.h"
#include "json_body.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// The version doubles as a threshold: fixed-width ISO dates order correctly as plain strings, so
// the text comparison below orders them by date.
constexpr std::string_view kApiVersion = "2024-01-01";

/// Clients that name API version 2024-01-01 or later get {code, message} errors; older ones get
/// the earlier {code: status, error_code, msg} form.
bool wants_dated_errors(const httplib::Request& request) {
  // A missing header yields an empty string, which fails the match and selects the older error
  // form. Only the digit-and-dash shape is checked.
  static const std::regex kDate(R"([0-9]{4}-[0-9]{2}-[0-9]{2})");
  const std::string version = request.get_header_value("X-Supabase-Api-Version");
  return std::regex_match(version, kDate) && version >= kApiVersion;
}

// The extra fields are copied first, so the standard keys written afterwards win over any extra
// with the same name. For a short password with dated errors, the body is
// {weak_password:{reasons:[length]}, code:"weak_password", message:...}. In the older form, code
// holds the number 422 instead.
void send_auth_error(const httplib::Request& request, httplib::Response& response,
                     const AuthError& error) {
  nlohmann::json body = error.extra.is_object() ? error.extra : nlohmann::json::object();
  if (wants_dated_errors(request)) {
    body["code"] = error.code;
    body["message"] = error.message;
  } else {
    body["code"] = error.status;
    body["error_code"] = error.code;
    body["msg"] = error.message;
  }
  send_json(response, error.status, body);
}

// Result must convert to bool and expose error() as an AuthError and value() as something
// send_json accepts. Every success is answered with status 200.
template <class Result>
void answer(const httplib::Request& request, httplib::Response& response, const Result& result) {
  if (wants_dated_errors(request))
    response.set_header("X-Supabase-Api-Version", std::string(kApiVersion));
  if (!result)
    return send_auth_error(request, response, result.error());
  send_json(response, 200, result.value());
}

// An empty body counts as {}, so routes whose fields are all optional accept a bodiless POST. A
// too-deep body gets its own message. Any other parse failure, or valid JSON that is not an object
// (for example [1,2]), gets the generic one.
Expected<nlohmann::json, AuthError> body_of(const httplib::Request& request) {
  if (request.body.empty())
    return nlohmann::json::object();
  auto body = parse_json_body(request.body);
  if (!body && body.error() == JsonBodyError::kTooDeep)
    return fail(AuthError{400, "bad_json", too_deep_message()});
  if (!body || !body->is_object()) {
    return fail(AuthError{400, "bad_json", "Could not parse request body as JSON"});
  }
  return std::move(*body);
}

// A missing Authorization header is 401. A header that fails identify_caller is 403, and every
// failure other than expiry is reported as an invalid signature.
Expected<Caller, AuthError> bearer_caller(const httplib::Request& request,
                                          const BackendContext& context) {
  const std::string header = request.get_header_value("Authorization");
  if (header.empty()) {
    return fail(AuthError{401, "no_authorization", "This endpoint requires a Bearer token"});
  }
  auto caller = identify_caller(header, context.secret, unix_now());
  if (caller)
    return std::move(*caller);
  const std::string reason =
      caller.error() == CallerError::kExpired ? "token is expired" : "signature is invalid";
  return fail(
      AuthError{403, "bad_jwt", "invalid JWT: unable to parse or verify signature, " + reason});
}

/// Runs `operation` on the parsed body and answers its result.
template <class Operation>
httplib::Server::Handler with_body(Operation operation) {
  // The operation is copied into the handler. Its return type must be an Expected with AuthError
  // so that answer can send it.
  return [operation](const httplib::Request& request, httplib::Response& response) {
    auto body = body_of(request);
    if (!body)
      return answer(request, response, Expected<nlohmann::json, AuthError>(fail(body.error())));
    answer(request, response, operation(request, *body));
  };
}

}  // namespace

// Each request builds a fresh AuthService or AuthTokens over the shared context. No service object
// outlives a request.
void register_auth_routes(httplib::Server& server, BackendContext& context) {
  server.Post("/auth/v1/signup",
              with_body([&](const httplib::Request& request, const nlohmann::json& body) {
                return AuthService(context).sign_up(body, request.get_param_value("redirect_to"));
              }));
  server.Post("/auth/v1/token",
              with_body([&](const httplib::Request& request, const nlohmann::json& body) {
                return AuthTokens(context).token(request.get_param_value("grant_type"), body);
              }));
  server.Post("/auth/v1/verify",
              with_body([&](const httplib::Request&, const nlohmann::json& body) {
                return AuthService(context).verify(body);
              }));
  server.Post("/auth/v1/recover",
              with_body([&](const httplib::Request& request, const nlohmann::json& body) {
                return AuthService(context).recover(body, request.get_param_value("redirect_to"));
              }));
  server.Post("/auth/v1/resend",
              with_body([&](const httplib::Request& request, const nlohmann::json& body) {
                return AuthService(context).resend(body, request.get_param_value("redirect_to"));
              }));
  // The redirect is sent with 303 whether or not the link worked, because verify_link always
  // returns an address: either the session or code, or a refusal in the fragment.
  server.Get("/auth/v1/verify", [&](const httplib::Request& request, httplib::Response& response) {
    response.set_redirect(AuthService(context).verify_link(request.get_param_value("token"),
                                                           request.get_param_value("type"),
                                                           request.get_param_value("redirect_to")),
                          303);
  });
  server.Get("/auth/v1/user", [&](const httplib::Request& request, httplib::Response& response) {
    auto caller = bearer_caller(request, context);
    if (!caller)
      return answer(request, response, Expected<nlohmann::json, AuthError>(fail(caller.error())));
    answer(request, response, AuthService(context).user(*caller));
  });
  // The body is parsed before the token is checked. A request with malformed JSON and no token
  // gets 400 bad_json, not 401.
  server.Put("/auth/v1/user",
             with_body([&](const httplib::Request& request, const nlohmann::json& body) {
               auto caller = bearer_caller(request, context);
               if (!caller)
                 return Expected<nlohmann::json, AuthError>(fail(caller.error()));
               return AuthService(context).update_user(*caller, body);
             }));
  // Logout reads no body. Success is a bare 204, and only failures go through answer.
  server.Post("/auth/v1/logout", [&](const httplib::Request& request, httplib::Response& response) {
    auto caller = bearer_caller(request, context);
    // Both branches have type Expected<Done, AuthError>, so the conditional expression
    // type-checks.
    auto done = caller ? AuthService(context).logout(*caller)
                       : Expected<Done, AuthError>(fail(caller.error()));
    if (!done)
      return answer(request, response, Expected<nlohmann::json, AuthError>(fail(done.error())));
    response.status = 204;
  });
}

}  // namespace mercavo::backend
