#pragma once

#include <optional>
#include <string>

namespace mercavo::store {

/// A fresh nonce: a random 64-bit number in decimal, or nothing if the entropy source fails.
std::optional<std::string> random_nonce();

}  // namespace mercavo::store
