#pragma once

#include <filesystem>
#include <string>

#include "expected.h"

namespace mercavo::backend {

/// Name of the signing secret inside a data folder.
inline constexpr const char* kSecretFileName = "jwt-secret";

/// Reads the data folder's signing secret, creating the folder and a fresh random secret (mode
/// 0600) when missing. Concurrent first starts agree on one secret: the file appears atomically.
Expected<std::string, std::string> load_or_create_secret(const std::filesystem::path& data_dir);

}  // namespace mercavo::backend
