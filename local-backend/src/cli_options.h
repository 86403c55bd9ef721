#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "expected.h"

namespace mercavo::backend {

/// The command line of mercavo-local-backend.
struct CliOptions {
  std::filesystem::path data_dir;
  int port = 54321;
  int web_port = 54323;
  bool autoconfirm = false;
  bool print_public_key = false;
  bool seed = false;
  bool seed_only = false;
  /// Test runs only: the routes that make the backend refuse chosen writes.
  bool test_faults = false;
};

inline constexpr const char* kUsage =
    "usage: mercavo-local-backend --data DIR [--port N] [--web-port N] [--autoconfirm]\n"
    "                             [--print-public-key] [--seed | --seed-only] [--test-faults]\n";

/// Parses the arguments after the program name; the error explains what is wrong.
Expected<CliOptions, std::string> parse_cli(const std::vector<std::string>& args);

}  // namespace mercavo::backend
