#pragma once

#include <filesystem>
#include <string>

#include "expected.h"

namespace mercavo::bench {

/// The account the benchmark signs in with, and its password.
inline constexpr const char* kBenchEmail = "bench@bench.mercavo.test";
inline constexpr const char* kBenchPassword = "bench-password";

/// Fills a fresh data folder: `rows` rows in each public table (spread over as many owners) plus
/// the benchmark account, which holds two staff profiles.
Expected<Done, std::string> fill_data_folder(const std::filesystem::path& dir, int rows);

}  // namespace mercavo::bench
