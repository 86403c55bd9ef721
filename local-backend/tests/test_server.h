// A real backend on a free loopback port with a fresh data folder, and helpers to talk to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server.h"

namespace mercavo::backend::testing {

/// The password of accounts made by the fixture (six characters or more, like the pages ask).
inline constexpr const char* kPassword = "secreto123";

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override { start(false); }
  void TearDown() override;

  /// (Re)starts the server on the same data folder.
  void start(bool autoconfirm, bool test_faults = false);
  void stop();

  httplib::Client client() const;
  /// apikey, the API version, and `Authorization: Bearer token` (the public key when empty).
  httplib::Headers headers(const std::string& token = "") const;

  /// Signs up (with confirmation), follows the mailed link and returns the session.
  nlohmann::json confirmed_session(const std::string& email);
  nlohmann::json sign_in(const std::string& email, const std::string& password = kPassword);
  nlohmann::json mails();
  static nlohmann::json json_of(const httplib::Result& result);

  /// A business owned by the session's user, created through rest/v1.
  std::string create_business(const nlohmann::json& session, const std::string& name);

  std::filesystem::path data_dir_;
  std::unique_ptr<BackendServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::string anon_key_;
};

}  // namespace mercavo::backend::testing
