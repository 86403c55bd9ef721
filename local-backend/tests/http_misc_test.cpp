/*
 * Covers several HTTP behaviours of the backend: CORS answers only for the app's and loopback
 * origins, the development mail outbox page escapes the links it lists, the signing secret and
 * accounts survive a restart from the data folder, oversized bodies and unknown paths get JSON
 * errors, and a test-only fault refuses one user's inserts into one table. Tests that restart the
 * server with start(false) keep the data folder, while start(false, true) also switches on the
 * /_dev routes.
 */
#include "access_token.h"
#include "secret_file.h"
#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;
using Misc = BackendTest;

TEST_F(Misc, CorsAnswersThePagesOriginsOnly) {
  const httplib::Headers preflight = {
      {"Origin", "mercavo://app"},
      {"Access-Control-Request-Method", "POST"},
      {"Access-Control-Request-Headers", "apikey,authorization,x-upsert"}};
  // A preflight from the app's own scheme is answered 204, echoing the origin and allowing each
  // requested header plus prefer and x-supabase-api-version.
  auto answer = client().Options("/rest/v1/businesses", preflight);
  ASSERT_EQ(answer->status, 204);
  EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "mercavo://app");
  const std::string allowed = answer->get_header_value("Access-Control-Allow-Headers");
  for (const char* header :
       {"apikey", "authorization", "x-upsert", "prefer", "x-supabase-api-version"}) {
    EXPECT_NE(allowed.find(header), std::string::npos) << header;
  }

  auto loopback =
      client().Get("/rest/v1/businesses", httplib::Headers{{"Origin", "http://127.0.0.1:4173"}});
  EXPECT_EQ(loopback->status, 401);  // errors carry the headers too, so the page can read them
  EXPECT_EQ(loopback->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:4173");
  EXPECT_NE(
      loopback->get_header_value("Access-Control-Expose-Headers").find("X-Supabase-Api-Version"),
      std::string::npos);

  // An unlisted origin gets no Access-Control-Allow-Origin header, so the browser blocks the page
  // from reading the answer.
  auto foreign =
      client().Options("/rest/v1/businesses", httplib::Headers{{"Origin", "https://evil.example"}});
  EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
}

TEST_F(Misc, MailOutboxListsAndEscapesLinks) {
  auto signed_up = client().Post(
      "/auth/v1/signup?redirect_to=http%3A%2F%2F127.0.0.1%2F%3Cb%3E", headers(),
      Json{{"email", "ana@shop.test"}, {"password", kPassword}}.dump(), "application/json");
  ASSERT_EQ(signed_up->status, 200);
  const Json list = mails();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["to"], "ana@shop.test");
  EXPECT_EQ(list[0]["type"], "signup");
  auto page = client().Get("/_dev/mail");
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("http://127.0.0.1/&lt;b&gt;?token_hash="), std::string::npos);
  EXPECT_EQ(page->body.find("<b>"), std::string::npos);
}

TEST_F(Misc, DataFolderKeepsKeyAndAccountsAcrossRestarts) {
  const std::string key = anon_key_;
  confirmed_session("ana@shop.test");
  // Restarts the server; the anon key and Ana's account must come back from the data folder.
  start(false);
  EXPECT_EQ(anon_key_, key);
  EXPECT_TRUE(sign_in("ana@shop.test").contains("access_token"));
  // Loading the secret straight from the folder yields the same anon key, and the file has no
  // group or other permission bits.
  auto secret = load_or_create_secret(data_dir_);
  ASSERT_TRUE(secret);
  EXPECT_EQ(anon_key(*secret), key);
  EXPECT_EQ(std::filesystem::status(data_dir_ / kSecretFileName).permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(Misc, OversizedBodiesAndUnknownPathsGetJsonErrors) {
  // One byte over the limit is enough to be refused.
  const std::string huge(kMaxBodyBytes + 1, 'x');
  auto oversized = client().Post("/rest/v1/businesses", headers(), huge, "application/json");
  // The server answers 413 from the headers and closes without reading the body, so a client still
  // sending may see the connection reset before it reads that answer.
  if (oversized) {
    EXPECT_EQ(oversized->status, 413);
  } else {
    EXPECT_EQ(oversized.error(), httplib::Error::Write);
  }
  // Unknown paths also answer with a JSON error body carrying a message.
  auto unknown = client().Get("/nothing/here", headers());
  EXPECT_EQ(unknown->status, 404);
  EXPECT_TRUE(json_of(unknown).contains("message"));
}

TEST_F(Misc, TestFaultsRefuseOneUsersInsertsOnlyWhenSwitchedOn) {
  const Json ana = confirmed_session("ana@shop.test");
  const Json beto = confirmed_session("beto@shop.test");
  // Targets Ana's inserts into supplier_users only.
  const Json fault = {{"table", "supplier_users"}, {"user_id", ana["user"]["id"]}};
  // Off by default: the route does not exist.
  EXPECT_EQ(client().Post("/_dev/refuse-inserts", fault.dump(), "application/json")->status, 404);

  start(false, true);
  // A table the fault does not know is refused with 400.
  EXPECT_EQ(
      client()
          .Post("/_dev/refuse-inserts", R"({"table":"nothing","user_id":"x"})", "application/json")
          ->status,
      400);
  ASSERT_EQ(client().Post("/_dev/refuse-inserts", fault.dump(), "application/json")->status, 204);

  // A company and its owner profile; returns the profile insert's answer.
  auto register_company = [&](const Json& session) {
    auto h = headers(session["access_token"]);
    h.emplace("Prefer", "return=representation");
    const Json owner = session["user"]["id"];
    auto company =
        client().Post("/rest/v1/suppliers", h,
                      Json{{"owner_id", owner}, {"name", "Almacén"}}.dump(), "application/json");
    EXPECT_EQ(company->status, 201);  // the fault touches no other table
    const Json profile = {
        {"auth_uid", owner}, {"supplier_id", json_of(company)[0]["id"]}, {"role", "owner"}};
    return client().Post("/rest/v1/supplier_users", h, profile.dump(), "application/json");
  };
  auto refused = register_company(ana);
  // The fault answers with the same 403 and 42501 code as a refused row.
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(json_of(refused)["code"], "42501");
  EXPECT_EQ(register_company(beto)->status, 201);  // nor another user
}

}  // namespace
}  // namespace mercavo::backend::testing
