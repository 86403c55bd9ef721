#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "expected.h"

namespace mercavo::backend {

/// The ports a plain `mercavo-local-backend --data DIR` listens on (the default build's settings).
inline constexpr int kDefaultPort = 54321;
inline constexpr int kDefaultWebPort = 54323;

/// The command line of mercavo-local-backend.
struct CliOptions {
  std::filesystem::path data_dir;
  int port = kDefaultPort;
  int web_port = kDefaultWebPort;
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
