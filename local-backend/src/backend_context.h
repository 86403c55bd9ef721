#pragma once

#include <filesystem>
#include <memory>
#include <string>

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
  /// Where e-mail links lead when the request names no acceptable address.
  std::string site_url = "mercavo://app/";
  bool autoconfirm = false;
  int password_iterations = kPasswordIterations;
  /// Answers of refresh-token rotations within the reuse interval.
  RecentRefreshes recent_refreshes;
};

}  // namespace mercavo::backend
