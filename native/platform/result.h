#pragma once

#include <string>
#include <utility>
#include <variant>

namespace mercavo::platform {

/// A failure reported as a value, with a message for whoever decides what to do with it.
struct Error {
  std::string message;
};

/// A value or the error that prevented it.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace mercavo::platform
