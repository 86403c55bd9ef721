/*
 * Implements the BackendTest fixture. start builds a server on a temporary data folder, binds a
 * loopback port the OS picks and serves it on its own thread; stop and TearDown undo that in
 * reverse. The HTTP helpers take the port and anon key that start stored, so they need start
 * first. confirmed_session chains signup, the dev mail outbox and verify into a session, which
 * create_business then uses.
 */
#include "test_server.h"

#include "crypto.h"

namespace mercavo::backend::testing {
namespace {

// The key derivation's cost is not under test here; its own tests check it.
constexpr int kFastIterations = 1000;

}  // namespace

void BackendTest::start(bool autoconfirm, bool test_faults) {
  // Stopping first lets start restart the server. The folder name is chosen only once per fixture,
  // so a restart keeps its data.
  stop();
  if (data_dir_.empty()) {
    data_dir_ =
        std::filesystem::temp_directory_path() / ("mercavo-backend-test-" + random_token(8));
  }
  auto created =
      BackendServer::create({data_dir_, autoconfirm, kFastIterations, test_faults, std::nullopt});
  ASSERT_TRUE(created) << created.error();
  server_ = std::move(*created);
  // Port 0 lets the OS choose a free port; the port actually bound is read back.
  auto port = server_->bind(0);
  ASSERT_TRUE(port) << port.error();
  port_ = *port;
  anon_key_ = server_->context().anon_key;
  // serve blocks, so it runs on thread_; wait_until_ready keeps tests from sending requests before
  // the server is listening.
  thread_ = std::thread([this] { server_->serve(); });
  server_->wait_until_ready();
}

void BackendTest::stop() {
  if (!server_)
    return;
  // The server must stop before the join, or serve would never return. The server is reset only
  // after the join, so the thread never touches a freed server.
  server_->stop();
  thread_.join();
  server_.reset();
}

void BackendTest::TearDown() {
  stop();
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing during teardown.
  std::filesystem::remove_all(data_dir_, error);
}

httplib::Client BackendTest::client() const {
  return httplib::Client("127.0.0.1", port_);
}

httplib::Headers BackendTest::headers(const std::string& token) const {
  return {{"apikey", anon_key_},
          {"Authorization", "Bearer " + (token.empty() ? anon_key_ : token)},
          {"X-Supabase-Api-Version", "2024-01-01"}};
}

nlohmann::json BackendTest::json_of(const httplib::Result& result) {
  if (!result)
    return nullptr;
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing; no
  // answer at all gives null.
  return nlohmann::json::parse(result->body, nullptr, false);
}

nlohmann::json BackendTest::mails() {
  return json_of(client().Get("/_dev/mail.json"));
}

nlohmann::json BackendTest::confirmed_session(const std::string& email) {
  const nlohmann::json body = {
      {"email", email}, {"password", kPassword}, {"data", {{"name", "Prueba"}}}};
  auto signed_up =
      client().Post("/auth/v1/signup?redirect_to=mercavo%3A%2F%2Fapp%2Fauth%2Fcallback", headers(),
                    body.dump(), "application/json");
  EXPECT_TRUE(signed_up && signed_up->status == 200);
  // 11 is the length of "token_hash=". If no '&' follows, the length is huge and substr takes the
  // rest of the link.
  const std::string link = mails()[0]["link"];
  const auto start = link.find("token_hash=") + 11;
  const std::string token_hash = link.substr(start, link.find('&', start) - start);
  auto verified = client().Post(
      "/auth/v1/verify", headers(),
      nlohmann::json{{"token_hash", token_hash}, {"type", "email"}}.dump(), "application/json");
  EXPECT_TRUE(verified && verified->status == 200);
  return json_of(verified);
}

nlohmann::json BackendTest::sign_in(const std::string& email, const std::string& password) {
  return json_of(client().Post("/auth/v1/token?grant_type=password", headers(),
                               nlohmann::json{{"email", email}, {"password", password}}.dump(),
                               "application/json"));
}

std::string BackendTest::create_business(const nlohmann::json& session, const std::string& name) {
  auto h = headers(session["access_token"]);
  // Together with the single-object Accept, return=representation makes the 201 answer one object
  // holding the created row. Its id is returned, or "" when it is missing.
  h.emplace("Prefer", "return=representation");
  h.emplace("Accept", "application/vnd.pgrst.object+json");
  const nlohmann::json rows = nlohmann::json::array(
      {{{"owner_id", session["user"]["id"]}, {"name", name}, {"email", name + "@shop.test"}}});
  auto created =
      client().Post("/rest/v1/businesses?columns=%22owner_id%22,%22name%22,%22email%22&select=*", h,
                    rows.dump(), "application/json");
  EXPECT_TRUE(created && created->status == 201) << (created ? created->body : "no answer");
  return json_of(created).value("id", "");
}

}  // namespace mercavo::backend::testing
