#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace mercavo::backend {

/// An error of the database interface, answered as {message, details, hint, code}.
struct RestError {
  int status = 400;
  std::string code;
  std::string message;
  nlohmann::json details = nullptr;
  nlohmann::json hint = nullptr;

  nlohmann::json body() const {
    return {{"code", code}, {"details", details}, {"hint", hint}, {"message", message}};
  }
};

}  // namespace mercavo::backend
