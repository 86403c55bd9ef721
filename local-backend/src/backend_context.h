#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "database.h"
#include "password_hash.h"
#include "recent_refreshes.h"

namespace mercavo::backend {

/// What every route of the backend shares: the store, the signing secret and the settings.
struct BackendContext {
  std::unique_ptr<Database> database;
  std::filesystem::path data_dir;
  std::string secret;
  std::string anon_key;
  /// "http://127.0.0.1:PORT", known once the port is bound.
  std::string base_url;
  /// Where e-mail links lead when the request names no acceptable address: the window's callback
  /// route, since the desktop app takes only addresses of its route table from the system.
  std::string site_url = "mercavo://app/auth/callback";
  bool autoconfirm = false;
  int password_iterations = kPasswordIterations;
  /// Test runs only: (table, user id) pairs whose inserts are refused (see test_faults.h).
  /// Guarded by the database lock; stays empty unless started with `--test-faults`.
  std::set<std::pair<std::string, std::string>> refused_inserts;
  bool test_faults = false;
  /// Answers of refresh-token rotations within the reuse interval.
  RecentRefreshes recent_refreshes;
};

}  // namespace mercavo::backend
