// What an attack from outside found, kept out: bodies nested to overflow the stack, staff
// profiles made without the owner, tokens that outlive their session, refresh races that sign
// the user out, sign-ups that reveal another person's account, slow clients that stall the rest.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <set>

#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;

// Preference header that post_json and patch_json add to every call, asking writes to answer with
// the rows they wrote; the test at 175 relies on it when it reads the new supplier's id from the
// insert's answer.
constexpr std::pair<const char*, const char*> kRepresentation{"Prefer", "return=representation"};

/// `{"a":{"a":…1…}}`, `levels` objects deep (78k levels is the 156 KB body that crashed it).
std::string nested_object(int levels) {
  // Writes the `{"a":` prefix `levels` times, then the 1, then `levels` closing braces in one
  // append; for levels = 2 this gives {"a":{"a":1}}.
  std::string text;
  for (int i = 0; i < levels; ++i)
    text += R"({"a":)";
  text += "1";
  text.append(static_cast<std::size_t>(levels), '}');
  return text;
}

// Each test starts with two confirmed users, ana_ and beto_, who own nothing yet.
class Hardening : public BackendTest {
 protected:
  void SetUp() override {
    // The base setup runs before either session is requested.
    BackendTest::SetUp();
    ana_ = confirmed_session("ana@shop.test");
    beto_ = confirmed_session("beto@shop.test");
  }
  // Starts from headers() carrying the session's access token, then adds each extra pair;
  // httplib::Headers is a multimap, so an extra whose name is already present adds a second value
  // rather than replacing the first.
  httplib::Headers as(const Json& session,
                      std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    auto h = headers(session["access_token"].get<std::string>());
    for (const auto& [name, value] : extra)
      h.emplace(name, value);
    return h;
  }
  // Converting to std::string throws if the session has no string user.id.
  static std::string uid(const Json& session) { return session["user"]["id"]; }
  httplib::Result post_json(const std::string& path, const Json& session, const Json& body) {
    return client().Post(path, as(session, {kRepresentation}), body.dump(), "application/json");
  }
  httplib::Result patch_json(const std::string& path, const Json& session, const Json& body) {
    return client().Patch(path, as(session, {kRepresentation}), body.dump(), "application/json");
  }
  /// The ids of the businesses the session's user may enter, by get_user_businesses.
  Json enterable(const Json& session) {
    const Json rows = json_of(
        client().Post("/rest/v1/rpc/get_user_businesses", as(session), "{}", "application/json"));
    Json ids = Json::array();
    for (const auto& row : rows)
      ids.push_back(row["business_id"]);
    return ids;
  }

  // Sessions as confirmed_session returns them; the tests read access_token, refresh_token and
  // user.id from them.
  Json ana_;
  Json beto_;
};

TEST_F(Hardening, DeeplyNestedBodiesAreRefusedWhereverABodyIsRead) {
  const std::string business = create_business(ana_, "Colmado Ana");
  const std::string deep = nested_object(78000);
  // The raw token is used with headers() directly, so every case below goes through the same plain
  // header set.
  const std::string token = ana_["access_token"];
  const std::string signup =
      R"({"email":"nuevo@shop.test","password":"secreto123","data":)" + deep + "}";
  // The results are filled in when the array is initialised, so all six requests have been sent
  // before any answer is checked.
  struct Case {
    const char* name;
    httplib::Result result;
  } cases[] = {
      {"insert", client().Post("/rest/v1/businesses", headers(token), deep, "application/json")},
      {"update", client().Patch("/rest/v1/businesses?id=eq." + business, headers(token),
                                R"({"name":)" + deep + "}", "application/json")},
      {"rpc",
       client().Post("/rest/v1/rpc/get_user_businesses", headers(token), deep, "application/json")},
      {"sign-up data", client().Post("/auth/v1/signup", headers(), signup, "application/json")},
      {"user data", client().Put("/auth/v1/user", headers(token), R"({"data":)" + deep + "}",
                                 "application/json")},
      {"storage removal", client().Delete("/storage/v1/object/documents", headers(token),
                                          R"({"prefixes":)" + deep + "}", "application/json")},
  };
  for (auto& c : cases) {
    // A dropped connection, which a crashed server would give, fails here rather than at the
    // status check.
    ASSERT_TRUE(c.result) << c.name << ": no answer";
    EXPECT_EQ(c.result->status, 400) << c.name;
    EXPECT_NE(c.result->body.find("nested too deeply"), std::string::npos) << c.name;
    EXPECT_LT(c.result->body.size(), 512u) << c.name;  // the input is never echoed
  }
  // The server still answers afterwards, and the business keeps its name, so the refused update
  // wrote nothing.
  EXPECT_EQ(client().Get("/auth/v1/user", headers(token))->status, 200);
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=name", headers(token))),
            Json::parse(R"([{"name":"Colmado Ana"}])"));
}

// Each body gives a businesses column a value of the wrong shape or range; the codes are
// PostgreSQL SQLSTATEs, and the messages name arrays and objects by a placeholder rather than by
// their contents.
TEST_F(Hardening, ValuesThatDoNotFitAColumnAreRefusedWithoutEchoingThem) {
  const std::string business = create_business(ana_, "Colmado Ana");
  struct Case {
    const char* body;
    const char* code;
    const char* message;
  } cases[] = {
      {R"({"name":[["x"]]})", "22P02", "invalid input syntax for type text: \"(an array)\""},
      {R"({"name":{"k":"v"}})", "22P02", "invalid input syntax for type text: \"(an object)\""},
      {R"({"onboarding_step":1e200})", "22003", "integer out of range"},
      {R"({"onboarding_step":18446744073709551615})", "22003", "integer out of range"},
      {R"({"onboarding_step":2.5})", "22P02", "invalid input syntax for type integer: \"2.5\""},
  };
  for (const auto& c : cases) {
    auto refused = client().Patch("/rest/v1/businesses?id=eq." + business, as(ana_), c.body,
                                  "application/json");
    EXPECT_EQ(refused->status, 400) << c.body;
    EXPECT_EQ(json_of(refused)["code"], c.code) << c.body;
    EXPECT_EQ(json_of(refused)["message"], c.message) << c.body;
  }
  // No patch got through, so onboarding_step is still the 0 the business was created with.
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=onboarding_step", as(ana_))),
            Json::parse(R"([{"onboarding_step":0}])"));
}

TEST_F(Hardening, OnlyTheOwnerMakesSomeoneStaff) {
  const std::string business = create_business(ana_, "Colmado Ana");
  // Filters app_users by Beto's uid alone, so a patch through this path reaches every profile of
  // his.
  const std::string staff = "/rest/v1/app_users?auth_uid=eq." + uid(beto_);
  // Beto joins Ana's business on his own: refused.
  auto joined = post_json("/rest/v1/app_users", beto_,
                          {{"auth_uid", uid(beto_)},
                           {"business_id", business},
                           {"role", "owner"},
                           {"is_active", true}});
  EXPECT_EQ(joined->status, 403);
  EXPECT_EQ(json_of(joined)["code"], "42501");
  // A profile without a business is his to make, but not to point at Ana's business.
  EXPECT_EQ(post_json("/rest/v1/app_users", beto_,
                      {{"auth_uid", uid(beto_)}, {"name", "Beto"}, {"role", "owner"}})
                ->status,
            201);
  // Pointing his businessless profile at Ana's business is refused like the direct insert, and he
  // can neither enter nor read it.
  EXPECT_EQ(patch_json(staff, beto_, {{"business_id", business}})->status, 403);
  EXPECT_EQ(enterable(beto_), Json::array());
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=name", as(beto_))), Json::array());

  // Ana makes him cashier; he may rename himself, not promote or reactivate himself.
  EXPECT_EQ(post_json("/rest/v1/app_users", ana_,
                      {{"auth_uid", uid(beto_)},
                       {"business_id", business},
                       {"role", "cashier"},
                       {"name", "Beto"},
                       {"is_active", true}})
                ->status,
            201);
  // Narrowed to his row in Ana's business, since Beto now also has the profile without a business.
  const std::string at_ana = staff + "&business_id=eq." + business;
  // Sending the role he already holds is accepted; only changing it is refused.
  EXPECT_EQ(patch_json(at_ana, beto_, {{"name", "Beto B."}, {"role", "cashier"}})->status, 200);
  EXPECT_EQ(patch_json(at_ana, beto_, {{"role", "owner"}})->status, 403);
  // The owner may deactivate him, but he cannot undo it himself.
  EXPECT_EQ(patch_json(at_ana, ana_, {{"is_active", false}})->status, 200);
  EXPECT_EQ(patch_json(at_ana, beto_, {{"is_active", true}})->status, 403);
  EXPECT_EQ(json_of(client().Get(
                "/rest/v1/app_users?select=role,is_active&business_id=eq." + business, as(ana_))),
            Json::parse(R"([{"role":"cashier","is_active":false}])"));

  // The owner's own paths: a profile in a business she owns, and onboarding moving every one of
  // Beto's profiles to the business he has just registered.
  EXPECT_EQ(post_json("/rest/v1/app_users", ana_,
                      {{"auth_uid", uid(ana_)},
                       {"business_id", business},
                       {"role", "owner"},
                       {"is_active", true}})
                ->status,
            201);
  // Once Beto has a business of his own, the staff patch is accepted, and afterwards his own
  // business is the only one he may enter.
  const std::string own = create_business(beto_, "Colmado Beto");
  EXPECT_EQ(patch_json(staff, beto_, {{"business_id", own}})->status, 200);
  EXPECT_EQ(enterable(beto_), Json::array({own}));
}

// The same rule for supplier staff: only the supplier's owner adds someone, and the employee may
// rename himself but not change his role.
TEST_F(Hardening, OnlyTheOwnerMakesSomeoneSupplierStaff) {
  const Json supplier = {{"owner_id", uid(ana_)}, {"name", "Distribuidora Ana"}};
  auto created = post_json("/rest/v1/suppliers?select=id", ana_, supplier);
  ASSERT_EQ(created->status, 201);
  const std::string id = json_of(created)[0]["id"];
  auto joined = post_json("/rest/v1/supplier_users", beto_,
                          {{"auth_uid", uid(beto_)}, {"supplier_id", id}, {"role", "owner"}});
  EXPECT_EQ(joined->status, 403);
  EXPECT_EQ(post_json("/rest/v1/supplier_users", ana_,
                      {{"auth_uid", uid(beto_)}, {"supplier_id", id}, {"role", "employee"}})
                ->status,
            201);
  const std::string row = "/rest/v1/supplier_users?auth_uid=eq." + uid(beto_);
  EXPECT_EQ(patch_json(row, beto_, {{"role", "manager"}})->status, 403);
  EXPECT_EQ(patch_json(row, beto_, {{"name", "Beto"}})->status, 200);
}

TEST_F(Hardening, AnEndedSessionLosesItsAccessEverywhere) {
  const std::string business = create_business(ana_, "Colmado Ana");
  // A second session of the same user, opened before the logout and used below for the password
  // change.
  const Json other = sign_in("ana@shop.test");
  ASSERT_EQ(client().Post("/auth/v1/logout", as(ana_), "", "application/json")->status, 204);
  // A password change made in `other` ends `changed_elsewhere` the same way.
  const Json changed_elsewhere = sign_in("ana@shop.test");
  ASSERT_EQ(client()
                .Put("/auth/v1/user", as(other), R"({"password":"otra-clave"})", "application/json")
                ->status,
            200);
  // Each ended token must fail on read, write and upload alike.
  for (const Json& ended : {ana_, changed_elsewhere}) {
    auto read = client().Get("/rest/v1/businesses?select=name", as(ended));
    EXPECT_EQ(read->status, 401);
    EXPECT_EQ(json_of(read)["code"], "PGRST301");
    EXPECT_EQ(
        patch_json("/rest/v1/businesses?id=eq." + business, ended, {{"name", "Robado"}})->status,
        401);
    const httplib::MultipartFormDataItems form = {{"", "%PDF-1", "rnc.pdf", "application/pdf"}};
    auto uploaded = client().Post(
        ("/storage/v1/object/documents/" + business + "/rnc/1.pdf").c_str(), as(ended), form);
    // The upload is refused with 400, not 401; the public lookup that follows confirms no file was
    // stored.
    EXPECT_EQ(uploaded->status, 400);
    EXPECT_EQ(
        client().Get("/storage/v1/object/public/documents/" + business + "/rnc/1.pdf")->status,
        404);
  }
  // The session that made the password change keeps its access.
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=name", as(other))),
            Json::parse(R"([{"name":"Colmado Ana"}])"));
}

// Eight concurrent refreshes of one token must all succeed and return a single new pair, so no
// caller is signed out by losing the race.
TEST_F(Hardening, ParallelRefreshesOfOneTokenAllGetTheSameNewPair) {
  const std::string token = ana_["refresh_token"];
  std::vector<std::future<httplib::Result>> refreshes;
  for (int i = 0; i < 8; ++i) {
    // The lambda captures `token` by reference; each future is drained in the loop below while
    // `token` is still alive.
    refreshes.push_back(std::async(std::launch::async, [&] {
      return client().Post("/auth/v1/token?grant_type=refresh_token", headers(),
                           Json{{"refresh_token", token}}.dump(), "application/json");
    }));
  }
  std::set<std::pair<std::string, std::string>> pairs;
  for (auto& refresh : refreshes) {
    auto answer = refresh.get();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    pairs.emplace(json_of(answer)["access_token"], json_of(answer)["refresh_token"]);
  }
  // A set of pairs, so any second distinct answer makes its size 2.
  ASSERT_EQ(pairs.size(), 1u);
  const auto& [access, refresh] = *pairs.begin();
  EXPECT_EQ(client().Get("/auth/v1/user", headers(access))->status, 200);
  EXPECT_EQ(client().Get("/rest/v1/businesses", headers(access))->status, 200);
  // The shared new refresh token is itself accepted once more, so it was not consumed by the race.
  auto next = client().Post("/auth/v1/token?grant_type=refresh_token", headers(),
                            Json{{"refresh_token", refresh}}.dump(), "application/json");
  EXPECT_EQ(next->status, 200);
}

TEST_F(Hardening, SignUpOfAnUnconfirmedAddressRevealsNothingOfTheAccount) {
  const Json first = {{"email", "carla@shop.test"},
                      {"password", kPassword},
                      {"data", {{"name", "Carla"}, {"phone", "809-555-0101"}}}};
  auto original = client().Post("/auth/v1/signup", headers(), first.dump(), "application/json");
  ASSERT_EQ(original->status, 200);
  const std::string id = json_of(original)["id"];
  // Counted after the first sign-up, so the check at 269 sees only mail caused by the repeat.
  const auto mail_count = mails().size();

  const Json again = {
      {"email", "carla@shop.test"}, {"password", "otra-clave"}, {"data", {{"name", "Otro"}}}};
  auto answer = client().Post("/auth/v1/signup", headers(), again.dump(), "application/json");
  ASSERT_EQ(answer->status, 200);
  const Json user = json_of(answer);
  // The repeat gets an answer shaped like a new account: a different id, only its own metadata,
  // and neither the real id nor the first phone anywhere in the body.
  EXPECT_NE(user["id"], id);
  EXPECT_EQ(user["user_metadata"], again["data"]);
  EXPECT_EQ(answer->body.find(id), std::string::npos);
  EXPECT_EQ(answer->body.find("809-555-0101"), std::string::npos);
  // Like any new sign-up: one identity, a confirmation just sent.
  EXPECT_EQ(user["identities"].size(), 1u);
  EXPECT_FALSE(user["confirmation_sent_at"].is_null());

  // The owner of the address still gets a fresh link, which confirms the original account.
  ASSERT_EQ(mails().size(), mail_count + 1);
  // The link is read from the outbox's first entry.
  const std::string link = mails()[0]["link"];
  // 11 is the length of "token_hash="; if no '&' follows, find gives npos and the substr runs to
  // the end of the link.
  const auto start = link.find("token_hash=") + 11;
  auto verified = client().Post(
      "/auth/v1/verify", headers(),
      Json{{"token_hash", link.substr(start, link.find('&', start) - start)}, {"type", "signup"}}
          .dump(),
      "application/json");
  ASSERT_EQ(verified->status, 200);
  // Verifying confirms the original account with its first metadata, so the repeat's password and
  // data were not applied to it.
  EXPECT_EQ(json_of(verified)["user"]["id"], id);
  EXPECT_EQ(json_of(verified)["user"]["user_metadata"], first["data"]);
}

/// A connection that sends a request head one line at a time, a line every `pause`.
class SlowClient {
 public:
  // Connects a blocking TCP socket to the loopback port, then a thread sends the request line and
  // one made-up header per `pause` until told to stop; the blank line that ends a head is never
  // sent, so the server keeps waiting on this connection. MSG_NOSIGNAL makes a send to a closed
  // peer fail instead of raising SIGPIPE, and a failed send ends the thread.
  SlowClient(int port, std::chrono::milliseconds pause) : pause_(pause) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    sender_ = std::thread([this] {
      const std::string first = "GET /auth/v1/settings HTTP/1.1\r\n";
      ::send(fd_, first.data(), first.size(), MSG_NOSIGNAL);
      for (int i = 0; !stop_; ++i) {
        std::this_thread::sleep_for(pause_);
        const std::string line = "X-Slow-" + std::to_string(i) + ": 1\r\n";
        if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) < 0)
          return;
      }
    });
  }
  // The thread sleeps before checking `stop_`, so the join can wait up to one pause; the socket is
  // closed only after the join, so the thread never sends on a closed descriptor.
  ~SlowClient() {
    stop_ = true;
    sender_.join();
    ::close(fd_);
  }
  SlowClient(const SlowClient&) = delete;
  SlowClient& operator=(const SlowClient&) = delete;
  bool connected() const { return connected_; }

 private:
  int fd_;
  bool connected_ = false;
  std::chrono::milliseconds pause_;
  // Atomic because the destructor writes it while the sender thread reads it.
  std::atomic<bool> stop_ = false;
  std::thread sender_;
};

TEST_F(Hardening, ClientsSendingTheirHeadersSlowlyDoNotStallOthers) {
  // More slow clients than the HTTP library had workers.
  std::vector<std::unique_ptr<SlowClient>> slow;
  // Sixteen connections, each holding an unfinished head and sending a header every 300 ms.
  for (int i = 0; i < 16; ++i) {
    slow.push_back(std::make_unique<SlowClient>(port_, std::chrono::milliseconds(300)));
    ASSERT_TRUE(slow.back()->connected());
  }
  // Gives the slow clients time to connect and send their first lines before the ordinary requests
  // go out.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 5; ++i) {
    auto other = client();
    // With two-second timeouts, a server tied up by the slow clients makes the request fail
    // instead of the test hanging.
    other.set_connection_timeout(std::chrono::seconds(2));
    other.set_read_timeout(std::chrono::seconds(2));
    auto answer = other.Get("/rest/v1/businesses?select=name", as(ana_));
    ASSERT_TRUE(answer) << "request " << i << " was not answered";
    EXPECT_EQ(answer->status, 200);
  }
}

}  // namespace
}  // namespace mercavo::backend::testing
