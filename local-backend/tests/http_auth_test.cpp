/*
 * Drives the auth/v1 routes over HTTP against a server from BackendTest. It covers sign-up and
 * confirmation by mailed link, password and refresh-token sign-in, recovery, resend, the PKCE
 * exchange and the user endpoint. Tests read sent mail through mails(), where the newest mail is
 * at index 0, and pull values out of links and Location headers with param. Tests that call
 * start(true) expect sign-ups to open an account at once.
 */
#include <regex>

#include "crypto.h"
#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;

// Finds name=value after '?', '#' or '&' and returns the value up to the next '&', or "" when
// there is none. For example, param("x?type=signup&a=1", "type") is "signup". The value is not
// URL-decoded.
std::string param(const std::string& text, const std::string& name) {
  std::smatch match;
  const std::regex pattern("[?#&]" + name + "=([^&]*)");
  return std::regex_search(text, match, pattern) ? match[1].str() : "";
}

class Auth : public BackendTest {
 protected:
  httplib::Result post(const std::string& path, const Json& body, const std::string& token = "") {
    return client().Post(path, headers(token), body.dump(), "application/json");
  }
};

// The address is stored lower-cased, and the sign-up answer is the user with no session. Sign-in
// is refused until the mailed link is verified.
TEST_F(Auth, SignUpNeedsTheMailedLinkBeforeSignIn) {
  const Json body = {{"email", "Nueva@Shop.test"},
                     {"password", kPassword},
                     {"data", {{"full_name", "Nueva Dueña"}, {"role", "business"}}}};
  // redirect_to is the URL-encoded callback that the mailed confirmation link must start with.
  auto signed_up =
      post("/auth/v1/signup?redirect_to=http%3A%2F%2F127.0.0.1%3A4173%2Fauth%2Fcallback", body);
  ASSERT_EQ(signed_up->status, 200);
  const Json user = json_of(signed_up);
  EXPECT_FALSE(user.contains("access_token"));
  EXPECT_EQ(user["email"], "nueva@shop.test");
  EXPECT_EQ(user["user_metadata"], body["data"]);

  EXPECT_EQ(json_of(post("/auth/v1/token?grant_type=password",
                         {{"email", "nueva@shop.test"}, {"password", kPassword}}))["code"],
            "email_not_confirmed");

  const std::string link = mails()[0]["link"];
  EXPECT_EQ(link.rfind("http://127.0.0.1:4173/auth/callback?token_hash=", 0), 0u) << link;
  EXPECT_EQ(param(link, "type"), "signup");
  auto verified =
      post("/auth/v1/verify", {{"token_hash", param(link, "token_hash")}, {"type", "email"}});
  ASSERT_EQ(verified->status, 200);
  const Json session = json_of(verified);
  EXPECT_EQ(session["token_type"], "bearer");
  EXPECT_EQ(session["expires_in"], 3600);
  EXPECT_FALSE(session["user"]["email_confirmed_at"].is_null());

  // Verifying the same token twice fails with otp_expired, so a link works once.
  auto again =
      post("/auth/v1/verify", {{"token_hash", param(link, "token_hash")}, {"type", "email"}});
  EXPECT_EQ(again->status, 403);
  EXPECT_EQ(json_of(again)["code"], "otp_expired");
  EXPECT_TRUE(sign_in("nueva@shop.test").contains("access_token"));
}

// A wrong password and an unknown address get the same 400 body, so the answer does not tell
// whether an account exists.
TEST_F(Auth, WrongPasswordAndUnknownAddressLookAlike) {
  confirmed_session("ana@shop.test");
  for (const auto& [email, password] :
       {std::pair{"ana@shop.test", "incorrecta"}, std::pair{"nadie@shop.test", kPassword}}) {
    auto answer =
        post("/auth/v1/token?grant_type=password", {{"email", email}, {"password", password}});
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(json_of(answer),
              (Json{{"code", "invalid_credentials"}, {"message", "Invalid login credentials"}}));
  }
}

// A request with only the apikey header gets the older error shape (numeric code, error_code, msg)
// and no version header back. The request built by headers() gets the dated version echoed.
TEST_F(Auth, ErrorBodyFollowsTheRequestedApiVersion) {
  httplib::Headers old_client = {{"apikey", anon_key_}};
  auto legacy = client().Post("/auth/v1/token?grant_type=password", old_client,
                              R"({"email":"x@y.test","password":"abcdef"})", "application/json");
  EXPECT_EQ(json_of(legacy), (Json{{"code", 400},
                                   {"error_code", "invalid_credentials"},
                                   {"msg", "Invalid login credentials"}}));
  EXPECT_FALSE(legacy->has_header("X-Supabase-Api-Version"));
  auto dated =
      post("/auth/v1/token?grant_type=password", {{"email", "x@y.test"}, {"password", "abcdef"}});
  EXPECT_EQ(dated->get_header_value("X-Supabase-Api-Version"), "2024-01-01");
}

TEST_F(Auth, DuplicateSignUp) {
  confirmed_session("ana@shop.test");
  // With confirmation on, the answer looks like a fresh sign-up and no mail goes out.
  const auto mail_count = mails().size();
  auto hidden = post("/auth/v1/signup", {{"email", "ana@shop.test"}, {"password", kPassword}});
  EXPECT_EQ(hidden->status, 200);
  EXPECT_EQ(json_of(hidden)["identities"], Json::array());
  EXPECT_EQ(mails().size(), mail_count);

  // After start(true), the same duplicate is refused openly with 422 user_already_exists.
  start(true);
  auto refused = post("/auth/v1/signup", {{"email", "ana@shop.test"}, {"password", kPassword}});
  EXPECT_EQ(refused->status, 422);
  EXPECT_EQ(json_of(refused)["code"], "user_already_exists");
}

TEST_F(Auth, AutoconfirmOpensTheAccountAtOnce) {
  start(true);
  auto answer =
      post("/auth/v1/signup",
           {{"email", "luis@shop.test"}, {"password", kPassword}, {"data", Json::object()}});
  ASSERT_EQ(answer->status, 200);
  // With autoconfirm, the sign-up answer already holds a session, and no mail is sent.
  EXPECT_TRUE(json_of(answer).contains("access_token"));
  EXPECT_TRUE(mails().empty());
}

TEST_F(Auth, SignUpRefusesBadInput) {
  struct Case {
    Json body;
    int status;
    std::string code;
  } cases[] = {
      {{{"email", "not-an-address"}, {"password", kPassword}}, 400, "validation_failed"},
      {{{"email", "a@b.test"}, {"password", "12345"}}, 422, "weak_password"},
  };
  for (const auto& c : cases) {
    auto answer = post("/auth/v1/signup", c.body);
    EXPECT_EQ(answer->status, c.status) << c.body;
    EXPECT_EQ(json_of(answer)["code"], c.code) << c.body;
  }
  // A five-character password is refused with the single reason "length".
  EXPECT_EQ(json_of(post("/auth/v1/signup", {{"email", "a@b.test"},
                                             {"password", "12345"}}))["weak_password"]["reasons"],
            Json::array({"length"}));
  auto malformed = client().Post("/auth/v1/signup", headers(), "{not json", "application/json");
  EXPECT_EQ(malformed->status, 400);
  EXPECT_EQ(json_of(malformed)["code"], "bad_json");
}

TEST_F(Auth, RefreshRotatesAndAReusedTokenEndsTheSession) {
  // Without the reuse interval, so the second use of a token counts as reuse at once.
  server_->context().recent_refreshes.set_interval(std::chrono::seconds(0));
  const Json first = confirmed_session("ana@shop.test");
  auto refreshed =
      post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", first["refresh_token"]}});
  ASSERT_EQ(refreshed->status, 200);
  const Json second = json_of(refreshed);
  // Each refresh hands out a new refresh token for the same user.
  EXPECT_NE(second["refresh_token"], first["refresh_token"]);
  EXPECT_EQ(second["user"]["id"], first["user"]["id"]);

  auto reused =
      post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", first["refresh_token"]}});
  EXPECT_EQ(reused->status, 400);
  EXPECT_EQ(json_of(reused)["code"], "refresh_token_already_used");
  // The leak ends the session: its newest token and its access tokens stop working too.
  EXPECT_EQ(json_of(post("/auth/v1/token?grant_type=refresh_token",
                         {{"refresh_token", second["refresh_token"]}}))["code"],
            "refresh_token_not_found");
  auto user = client().Get("/auth/v1/user", headers(second["access_token"]));
  EXPECT_EQ(user->status, 403);
  EXPECT_EQ(json_of(user)["code"], "session_not_found");
  // An unknown token gets the same code as a revoked one.
  EXPECT_EQ(json_of(post("/auth/v1/token?grant_type=refresh_token",
                         {{"refresh_token", "unknown"}}))["code"],
            "refresh_token_not_found");
}

TEST_F(Auth, RecoveryLinkRedirectsWithTheSessionInTheFragment) {
  confirmed_session("ana@shop.test");
  // redirect_to is an app address with its own scheme, while the mailed link points at this
  // server's verify route on port_.
  ASSERT_EQ(post("/auth/v1/recover?redirect_to=mercavo%3A%2F%2Fapp%2Freset-password",
                 {{"email", "ana@shop.test"}})
                ->status,
            200);
  const std::string link = mails()[0]["link"];
  ASSERT_EQ(link.rfind("http://127.0.0.1:" + std::to_string(port_) + "/auth/v1/verify?token=", 0),
            0u)
      << link;

  auto opened = client().Get(link.substr(link.find("/auth/v1/")));  // a browser sends no apikey
  // Opening the link answers 303 with the whole session in the Location fragment, marked type
  // recovery.
  ASSERT_EQ(opened->status, 303);
  const std::string location = opened->get_header_value("Location");
  EXPECT_EQ(location.rfind("mercavo://app/reset-password#access_token=", 0), 0u) << location;
  for (const char* name : {"expires_at", "expires_in", "refresh_token", "token_type", "type"}) {
    EXPECT_FALSE(param(location, name).empty()) << name;
  }
  EXPECT_EQ(param(location, "type"), "recovery");

  // The access token from the fragment changes the password, and null code_challenge fields are
  // accepted. Afterwards the old password fails and the new one signs in.
  auto changed = client().Put(
      "/auth/v1/user", headers(param(location, "access_token")),
      R"({"password":"nueva-clave","code_challenge":null,"code_challenge_method":null})",
      "application/json");
  ASSERT_EQ(changed->status, 200);
  EXPECT_EQ(json_of(changed)["email"], "ana@shop.test");
  EXPECT_FALSE(sign_in("ana@shop.test").contains("access_token"));
  EXPECT_TRUE(sign_in("ana@shop.test", "nueva-clave").contains("access_token"));

  auto spent = client().Get(link.substr(link.find("/auth/v1/")));
  // A second opening of the link redirects with error_code otp_expired instead of a session.
  EXPECT_EQ(param(spent->get_header_value("Location"), "error_code"), "otp_expired");
}

TEST_F(Auth, RecoveryRevealsNoAccountsAndNeverRedirectsElsewhere) {
  confirmed_session("ana@shop.test");
  const auto before = mails().size();
  // An unknown address gets the same 200 and empty object as a known one, and no mail is sent.
  auto unknown = post("/auth/v1/recover", {{"email", "nadie@shop.test"}});
  EXPECT_EQ(unknown->status, 200);
  EXPECT_EQ(json_of(unknown), Json::object());
  EXPECT_EQ(mails().size(), before);

  // A redirect_to on another host is not followed; the session goes to the app's own auth callback
  // instead.
  post("/auth/v1/recover?redirect_to=https%3A%2F%2Fevil.example%2Fsteal",
       {{"email", "ana@shop.test"}});
  const std::string link = mails()[0]["link"];
  const std::string location =
      client().Get(link.substr(link.find("/auth/v1/")))->get_header_value("Location");
  EXPECT_EQ(location.rfind("mercavo://app/auth/callback#access_token=", 0), 0u) << location;
}

TEST_F(Auth, ConfirmationLinkToAnotherSiteLeadsToTheWindowsCallback) {
  // On sign-up too, a redirect_to on another host is replaced by the app callback in the
  // confirmation link.
  auto created = post("/auth/v1/signup?redirect_to=https%3A%2F%2Fevil.example%2Fauth%2Fcallback",
                      {{"email", "eva@shop.test"}, {"password", kPassword}});
  ASSERT_EQ(created->status, 200);
  const std::string link = mails()[0]["link"];
  EXPECT_EQ(link.rfind("mercavo://app/auth/callback?token_hash=", 0), 0u) << link;
  EXPECT_EQ(param(link, "type"), "signup");
}

TEST_F(Auth, ResendMailsAFreshConfirmationOnlyToAnUnconfirmedAccount) {
  post("/auth/v1/signup", {{"email", "nueva@shop.test"}, {"password", kPassword}});
  const std::string first = mails()[0]["link"];

  // Resend matches the address without regard to case and mails a new signup link to the
  // lower-cased address, so there are two mails, the new one first.
  auto resent = post("/auth/v1/resend?redirect_to=http%3A%2F%2F127.0.0.1%3A4173%2Fauth%2Fcallback",
                     {{"type", "signup"}, {"email", "Nueva@Shop.test"}});
  ASSERT_EQ(resent->status, 200);
  EXPECT_EQ(json_of(resent), Json::object());
  ASSERT_EQ(mails().size(), 2u);
  EXPECT_EQ(mails()[0]["to"], "nueva@shop.test");
  EXPECT_EQ(mails()[0]["type"], "signup");
  const std::string second = mails()[0]["link"];
  EXPECT_EQ(second.rfind("http://127.0.0.1:4173/auth/callback?token_hash=", 0), 0u) << second;

  // The fresh link replaces the first one.
  EXPECT_EQ(post("/auth/v1/verify", {{"token_hash", param(first, "token_hash")}, {"type", "email"}})
                ->status,
            403);
  EXPECT_EQ(
      post("/auth/v1/verify", {{"token_hash", param(second, "token_hash")}, {"type", "email"}})
          ->status,
      200);

  // Confirmed and unknown addresses get the same empty answer and no mail.
  for (const char* email : {"nueva@shop.test", "nadie@shop.test"}) {
    auto quiet = post("/auth/v1/resend", {{"type", "signup"}, {"email", email}});
    EXPECT_EQ(quiet->status, 200) << email;
    EXPECT_EQ(json_of(quiet), Json::object()) << email;
  }
  EXPECT_EQ(mails().size(), 2u);

  // Only type signup is resent; recovery gets 400 validation_failed, and so does a malformed
  // address.
  auto other_type = post("/auth/v1/resend", {{"type", "recovery"}, {"email", "nueva@shop.test"}});
  EXPECT_EQ(other_type->status, 400);
  EXPECT_EQ(json_of(other_type)["code"], "validation_failed");
  EXPECT_EQ(post("/auth/v1/resend", {{"type", "signup"}, {"email", "no-es-correo"}})->status, 400);
}

TEST_F(Auth, PkceCodeNeedsItsVerifier) {
  confirmed_session("ana@shop.test");
  const std::string verifier = "a-verifier-of-enough-length-0123456789abcdef";
  // Asks for recovery with an s256 challenge, the base64url of the verifier's SHA-256, follows the
  // mailed link, and returns the code parameter from the redirect.
  auto code_for = [&] {
    post("/auth/v1/recover", {{"email", "ana@shop.test"},
                              {"code_challenge", base64url_encode(sha256(verifier))},
                              {"code_challenge_method", "s256"}});
    const std::string link = mails()[0]["link"];
    return param(client().Get(link.substr(link.find("/auth/v1/")))->get_header_value("Location"),
                 "code");
  };
  const std::string code = code_for();
  ASSERT_FALSE(code.empty());
  // An empty verifier is a validation error and a wrong one is bad_code_verifier. The successful
  // exchange uses a fresh code from code_for.
  EXPECT_EQ(json_of(post("/auth/v1/token?grant_type=pkce",
                         {{"auth_code", code}, {"code_verifier", ""}}))["code"],
            "validation_failed");
  EXPECT_EQ(json_of(post("/auth/v1/token?grant_type=pkce",
                         {{"auth_code", code}, {"code_verifier", "wrong"}}))["code"],
            "bad_code_verifier");
  auto exchanged = post("/auth/v1/token?grant_type=pkce",
                        {{"auth_code", code_for()}, {"code_verifier", verifier}});
  EXPECT_EQ(exchanged->status, 200);
  EXPECT_TRUE(json_of(exchanged).contains("access_token"));
}

// Changing the password keeps the session that made the change and ends the other one. Setting the
// same password again is refused with same_password.
TEST_F(Auth, PasswordChangeEndsTheOtherSessions) {
  const Json here = confirmed_session("ana@shop.test");
  const Json elsewhere = sign_in("ana@shop.test");
  EXPECT_EQ(client()
                .Put("/auth/v1/user", headers(here["access_token"]), R"({"password":"otra-clave"})",
                     "application/json")
                ->status,
            200);
  EXPECT_EQ(client().Get("/auth/v1/user", headers(here["access_token"]))->status, 200);
  EXPECT_EQ(json_of(client().Get("/auth/v1/user", headers(elsewhere["access_token"])))["code"],
            "session_not_found");
  auto same = client().Put("/auth/v1/user", headers(here["access_token"]),
                           R"({"password":"otra-clave"})", "application/json");
  EXPECT_EQ(json_of(same)["code"], "same_password");
}

// The user endpoint answers only to a signed user token. No Authorization header gives
// no_authorization, the public key alone gives 403, and a token with one signature character
// changed gives 403 bad_jwt. The account made by confirmed_session carries the name Prueba in its
// metadata.
TEST_F(Auth, UserNeedsAGenuineUserToken) {
  const Json session = confirmed_session("ana@shop.test");
  auto user = client().Get("/auth/v1/user", headers(session["access_token"]));
  ASSERT_EQ(user->status, 200);
  EXPECT_EQ(json_of(user)["user_metadata"]["name"], "Prueba");

  httplib::Headers without = {{"apikey", anon_key_}, {"X-Supabase-Api-Version", "2024-01-01"}};
  EXPECT_EQ(json_of(client().Get("/auth/v1/user", without))["code"], "no_authorization");
  EXPECT_EQ(client().Get("/auth/v1/user", headers())->status, 403);  // the public key is no user
  std::string forged = session["access_token"];
  char& flipped = forged[forged.size() - 10];  // inside the signature, away from padding bits
  // Swapping A and B changes the character whichever one it was.
  flipped = flipped == 'A' ? 'B' : 'A';
  auto refused = client().Get("/auth/v1/user", headers(forged));
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(json_of(refused)["code"], "bad_jwt");
}

}  // namespace
}  // namespace mercavo::backend::testing
