// What both halves of the authentication service (accounts and token grants) answer with.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "auth_store.h"

namespace mercavo::backend {

/// An error of the authentication service: HTTP status, error code and message, plus any extra
/// fields of the answer (such as `weak_password`).
struct AuthError {
  int status = 400;
  std::string code;
  std::string message;
  nlohmann::json extra = nlohmann::json::object();
};

/// The user record as the service answers it.
nlohmann::json user_json(const UserRecord& user);

AuthError internal_error(const DbError& error);

/// A string member of a JSON body, or "" when absent or of another type.
std::string string_field(const nlohmann::json& body, const char* name);

/// E-mail addresses are compared trimmed and in lower case.
std::string normalized_email(std::string email);

}  // namespace mercavo::backend
