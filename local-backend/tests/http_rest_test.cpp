/*
 * Exercises the local backend's REST endpoint end to end, sending real HTTP requests from a client
 * to a test server. The tests cover inserts that return the written rows, embedded related rows,
 * single-object responses, row ownership, the public business-email lookup, is.null filters, error
 * codes, API-key checks and the seeded demo accounts. Before every test the Rest fixture opens
 * sessions for two users, Ana and Beto. Each request builds its headers through as(), either from
 * one of those sessions or from a null Json, which stands for a caller holding only the API key.
 * Assertions check status codes, JSON bodies and the error code field.
 */
#include "seed.h"
#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;

class Rest : public BackendTest {
 protected:
  // Runs the base SetUp before confirmed_session is called, so every test starts with both users'
  // sessions already stored in ana_ and beto_.
  void SetUp() override {
    BackendTest::SetUp();
    ana_ = confirmed_session("ana@shop.test");
    beto_ = confirmed_session("beto@shop.test");
  }
  // A null session passes an empty token to headers(); the tests use this as the anonymous caller.
  // Extra pairs such as kRepresentation and kObject are emplaced into httplib::Headers, which is a
  // multimap, so they are added alongside the base headers rather than replacing them.
  httplib::Headers as(const Json& session,
                      std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    auto h = headers(session.is_null() ? "" : session["access_token"].get<std::string>());
    for (const auto& [name, value] : extra)
      h.emplace(name, value);
    return h;
  }
  // Converting the JSON value to std::string throws if user.id is missing or is not a string.
  static std::string uid(const Json& session) { return session["user"]["id"]; }

  Json ana_;
  Json beto_;
};

// Asks a write to answer with the written rows; without it the writes in these tests answer 204
// with no body.
constexpr std::pair<const char*, const char*> kRepresentation{"Prefer", "return=representation"};
// Asks for a single JSON object instead of an array; the server answers 406 unless exactly one row
// results.
constexpr std::pair<const char*, const char*> kObject{"Accept",
                                                      "application/vnd.pgrst.object+json"};

TEST_F(Rest, InsertThenSelectWithEmbedding) {
  const std::string business = create_business(ana_, "Colmado Ana");
  ASSERT_FALSE(business.empty());
  const Json profile = {{"auth_uid", uid(ana_)}, {"business_id", business},  {"role", "owner"},
                        {"name", "Ana"},         {"email", "ana@shop.test"}, {"is_active", true}};
  auto inserted =
      client().Post("/rest/v1/app_users?select=id", as(ana_, {kRepresentation, kObject}),
                    profile.dump(), "application/json");
  // 201 comes back because the insert succeeded and the representation was requested.
  ASSERT_EQ(inserted->status, 201);
  const Json created = json_of(inserted);
  // With select=id and the object Accept header, the body is one object holding only the id key.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_TRUE(created["id"].is_string());

  auto listed =
      client().Get("/rest/v1/app_users?select=id,name,role,businesses(name,logo_url)&auth_uid=eq." +
                       uid(ana_) + "&is_active=eq.true",
                   as(ana_));
  ASSERT_EQ(listed->status, 200);
  // Embedding businesses through a profile's business_id gives a nested object, not an array.
  // logo_url was never set, so it comes back as null.
  EXPECT_EQ(json_of(listed),
            Json::array({{{"id", created["id"]},
                          {"name", "Ana"},
                          {"role", "owner"},
                          {"businesses", {{"name", "Colmado Ana"}, {"logo_url", nullptr}}}}}));
  EXPECT_EQ(listed->get_header_value("Content-Range"), "0-0/*");

  // Going the other way, from a business to its app_users, the embed is a list.
  auto staff = client().Get("/rest/v1/businesses?select=name,app_users(name)", as(ana_));
  EXPECT_EQ(json_of(staff),
            Json::parse(R"([{"name":"Colmado Ana","app_users":[{"name":"Ana"}]}])"));

  // The function takes an empty JSON body and answers with rows joining profile and business.
  auto rpc = client().Post("/rest/v1/rpc/get_user_businesses", as(ana_), "{}", "application/json");
  ASSERT_EQ(rpc->status, 200);
  EXPECT_EQ(json_of(rpc)[0]["profile_id"], created["id"]);
  EXPECT_EQ(json_of(rpc)[0]["business_name"], "Colmado Ana");
}

// With one business, the owner filter matches one row and comes back as an object. After a second
// business, the same query matches two rows and is refused with PGRST116. Beto owns nothing, so
// his query matches zero rows and is also refused.
TEST_F(Rest, ObjectAcceptNeedsExactlyOneRow) {
  create_business(ana_, "Uno");
  const std::string path =
      "/rest/v1/businesses?select=onboarding_completed&owner_id=eq." + uid(ana_);
  auto one = client().Get(path, as(ana_, {kObject}));
  ASSERT_EQ(one->status, 200);
  EXPECT_EQ(json_of(one), (Json{{"onboarding_completed", false}}));

  create_business(ana_, "Dos");
  auto two = client().Get(path, as(ana_, {kObject}));
  EXPECT_EQ(two->status, 406);
  EXPECT_EQ(json_of(two)["code"], "PGRST116");
  // The details text names the actual row count, here 2.
  EXPECT_EQ(json_of(two)["details"],
            "Results contain 2 rows, application/vnd.pgrst.object+json requires 1 row");
  auto none = client().Get("/rest/v1/businesses?owner_id=eq." + uid(beto_), as(beto_, {kObject}));
  EXPECT_EQ(none->status, 406);
  EXPECT_EQ(json_of(two).value("message", ""),
            "JSON object requested, multiple (or no) rows returned");
}

// Inserting two rows while asking for a single object is refused with 406. The empty listing
// afterwards shows that neither row was kept.
TEST_F(Rest, SingleWriteOfTwoRowsIsUndone) {
  const Json rows = Json::array(
      {{{"owner_id", uid(ana_)}, {"name", "A"}}, {{"owner_id", uid(ana_)}, {"name", "B"}}});
  auto refused =
      client().Post("/rest/v1/businesses?select=id", as(ana_, {kRepresentation, kObject}),
                    rows.dump(), "application/json");
  EXPECT_EQ(refused->status, 406);
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses", as(ana_))), Json::array());
}

// Rows a caller may not see are not reported as errors: reads return empty arrays, and Beto's
// PATCH and DELETE answer 204 while changing nothing, as Ana's later read shows.
TEST_F(Rest, OtherUsersRowsAreInvisibleAndUntouchable) {
  const std::string business = create_business(ana_, "Colmado Ana");
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=*", as(beto_))), Json::array());
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=*&id=eq." + business, as(Json()))),
            Json::array());

  EXPECT_EQ(client()
                .Patch("/rest/v1/businesses?id=eq." + business, as(beto_), R"({"name":"Mío"})",
                       "application/json")
                ->status,
            204);
  EXPECT_EQ(client().Delete("/rest/v1/businesses?id=eq." + business, as(beto_))->status, 204);
  auto still = client().Get("/rest/v1/businesses?select=name", as(ana_));
  EXPECT_EQ(json_of(still), Json::parse(R"([{"name":"Colmado Ana"}])"));

  // Writing a row that belongs to someone else is refused, not stored.
  const Json stolen = {{"auth_uid", uid(ana_)}, {"business_id", business}, {"name", "Beto"}};
  // Beto tries to create a profile whose auth_uid is Ana's; the server answers 403 with code 42501
  // instead of matching nothing.
  auto refused = client().Post("/rest/v1/app_users", as(beto_), stolen.dump(), "application/json");
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(json_of(refused)["code"], "42501");
  // Ana tries to hand her own business to Beto by rewriting owner_id. This is refused with 403,
  // and she still sees exactly one business.
  auto hijack = client().Patch("/rest/v1/businesses?id=eq." + business, as(ana_),
                               Json{{"owner_id", uid(beto_)}}.dump(), "application/json");
  EXPECT_EQ(hijack->status, 403);
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=name", as(ana_))).size(), 1u);
}

// Anyone, even a visitor, may look up a business by its exact e-mail, but only the id and name
// columns, and only when the email eq filter is present.
TEST_F(Rest, AnyoneMayAskWhetherABusinessEmailIsTaken) {
  create_business(ana_, "tienda");
  // %40 is the URL encoding of '@'.
  const std::string query = "/rest/v1/businesses?select=id,name&email=eq.tienda%40shop.test";
  auto taken = client().Get(query, as(Json()));
  ASSERT_EQ(json_of(taken).size(), 1u);
  EXPECT_EQ(json_of(taken)[0]["name"], "tienda");
  EXPECT_EQ(json_of(client().Get(query, as(beto_))).size(), 1u);
  // Nothing beyond the id and name, and nothing without the e-mail filter.
  EXPECT_EQ(json_of(client().Get(
                "/rest/v1/businesses?select=id,owner_id&email=eq.tienda%40shop.test", as(Json()))),
            Json::array());
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=id,name", as(Json()))), Json::array());
  // is.null does not count as the e-mail filter, so it returns nothing to a visitor.
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses?select=id,name&email=is.null", as(Json()))),
            Json::array());
  // Nor can another filter beside the e-mail test a column the caller may not read.
  for (const std::string& probe :
       {"&owner_id=eq." + uid(ana_), std::string("&onboarding_completed=eq.false")}) {
    // Adding a filter on a column the caller cannot read empties the result. Without this, each
    // guessed value of owner_id or onboarding_completed could be confirmed one request at a time.
    EXPECT_EQ(json_of(client().Get(query + probe, as(beto_))), Json::array()) << probe;
  }
  // The owner still reads her own row with any filters.
  EXPECT_EQ(json_of(client().Get(query + "&owner_id=eq." + uid(ana_), as(ana_))).size(), 1u);
}

// A visitor gets 401 and Beto gets 403 when creating a supplier owned by Ana. Ana creates it and
// then her supplier_users owner profile. Deletes by others answer 204 but remove nothing; only
// Ana's delete removes the second company.
TEST_F(Rest, SupplierRegistrationWritesOnlyTheCallersOwnCompany) {
  const Json company = {
      {"owner_id", uid(ana_)},  {"name", "Almacén Ana"},   {"business_type", "distribuidor"},
      {"province", "Santiago"}, {"phone", "809-555-0101"}, {"email", "ventas@ana.test"},
      {"status", "active"},     {"is_operating", false}};
  // Neither a visitor nor another user may create a company in Ana's name.
  EXPECT_EQ(
      client().Post("/rest/v1/suppliers", as(Json()), company.dump(), "application/json")->status,
      401);
  EXPECT_EQ(
      client().Post("/rest/v1/suppliers", as(beto_), company.dump(), "application/json")->status,
      403);

  auto created = client().Post("/rest/v1/suppliers?select=id", as(ana_, {kRepresentation, kObject}),
                               company.dump(), "application/json");
  ASSERT_EQ(created->status, 201);
  const std::string supplier = json_of(created)["id"];
  const Json owner = {{"auth_uid", uid(ana_)},    {"supplier_id", supplier}, {"name", "Ana"},
                      {"email", "ana@shop.test"}, {"role", "owner"},         {"is_active", true}};
  auto profile =
      client().Post("/rest/v1/supplier_users?select=id", as(ana_, {kRepresentation, kObject}),
                    owner.dump(), "application/json");
  ASSERT_EQ(profile->status, 201);
  EXPECT_TRUE(json_of(profile)["id"].is_string());

  // Only the owner's delete removes a company (the compensating step of a failed registration).
  const std::string second =
      json_of(client().Post("/rest/v1/suppliers?select=id", as(ana_, {kRepresentation, kObject}),
                            company.dump(), "application/json"))["id"];
  EXPECT_EQ(client().Delete("/rest/v1/suppliers?id=eq." + second, as(beto_))->status, 204);
  EXPECT_EQ(client().Delete("/rest/v1/suppliers?id=eq." + second, as(Json()))->status, 204);
  // Both of Ana's companies are still listed, proving the two earlier deletes matched no row.
  EXPECT_EQ(json_of(client().Get("/rest/v1/suppliers?select=id", as(ana_))).size(), 2u);
  EXPECT_EQ(client().Delete("/rest/v1/suppliers?id=eq." + second, as(ana_))->status, 204);
  EXPECT_EQ(json_of(client().Get("/rest/v1/suppliers?select=id", as(ana_))),
            Json::array({{{"id", supplier}}}));
}

// Ana gets two profiles, one linked to the first business and one with a null business_id. The
// PATCH with business_id=is.null must touch only the unlinked profile.
TEST_F(Rest, IsNullPicksOnlyTheRowsWithoutAValue) {
  const std::string first = create_business(ana_, "Primero");
  const std::string second = create_business(ana_, "Segundo");
  for (const Json& business_id : {Json(first), Json()}) {
    const Json profile = {{"auth_uid", uid(ana_)}, {"business_id", business_id}, {"name", "Ana"}};
    ASSERT_EQ(
        client().Post("/rest/v1/app_users", as(ana_), profile.dump(), "application/json")->status,
        201);
  }
  auto linked = client().Patch(
      "/rest/v1/app_users?auth_uid=eq." + uid(ana_) + "&business_id=is.null&select=business_id",
      as(ana_, {kRepresentation}), Json{{"business_id", second}}.dump(), "application/json");
  // Prefer return=representation makes the PATCH answer 200 with the changed rows; exactly one row
  // changed.
  ASSERT_EQ(linked->status, 200) << linked->body;
  EXPECT_EQ(json_of(linked), Json::array({{{"business_id", second}}}));

  auto all =
      client().Get("/rest/v1/app_users?select=business_id&auth_uid=eq." + uid(ana_), as(ana_));
  // The result is compared as an ordered array, so the row linked to first must come before the
  // row linked to second.
  EXPECT_EQ(json_of(all), Json::parse("[{\"business_id\":\"" + first + "\"},{\"business_id\":\"" +
                                      second + "\"}]"));
  // No profile is left with a null business_id after the PATCH.
  EXPECT_EQ(json_of(client().Get("/rest/v1/app_users?select=id&business_id=is.null", as(ana_))),
            Json::array());
}

// A PATCH with Prefer and select=* answers 200 with the whole updated row, including columns it
// did not change, such as name. A DELETE without Prefer answers 204, and a later read shows the
// row is gone.
TEST_F(Rest, UpdateAndDeleteReturnRowsWhenAsked) {
  const std::string business = create_business(ana_, "Antes");
  auto updated = client().Patch(
      "/rest/v1/businesses?id=eq." + business + "&select=*", as(ana_, {kRepresentation}),
      R"({"onboarding_completed":true,"onboarding_step":6,"lat":18.4861,"updated_at":"2025-01-01T00:00:00Z"})",
      "application/json");
  ASSERT_EQ(updated->status, 200);
  const Json row = json_of(updated)[0];
  EXPECT_EQ(row["onboarding_completed"], true);
  EXPECT_EQ(row["onboarding_step"], 6);
  // EXPECT_DOUBLE_EQ allows for floating-point rounding in the lat value that comes back.
  EXPECT_DOUBLE_EQ(row["lat"].get<double>(), 18.4861);
  EXPECT_EQ(row["name"], "Antes");

  auto removed = client().Delete("/rest/v1/businesses?id=eq." + business, as(ana_));
  EXPECT_EQ(removed->status, 204);
  EXPECT_EQ(json_of(client().Get("/rest/v1/businesses", as(ana_))), Json::array());
}

// Table-driven check. Every request is sent while the array is being built, and its result is
// stored in the Case. The loop then checks the status, the code and that the body has message,
// details and hint keys.
TEST_F(Rest, ErrorsCarryTheirCodes) {
  const std::string business = create_business(ana_, "Errores");
  struct Case {
    std::string name;
    httplib::Result result;
    int status;
    std::string code;
  };
  // Case fields in order: label, response, expected HTTP status, expected body code.
  Case cases[] = {
      {"unknown table", client().Get("/rest/v1/auth_users", as(ana_)), 404, "PGRST205"},
      {"unknown column", client().Get("/rest/v1/businesses?select=password", as(ana_)), 400,
       "42703"},
      {"other operator", client().Get("/rest/v1/businesses?name=like.x", as(ana_)), 400,
       "PGRST100"},
      {"unknown relation", client().Get("/rest/v1/businesses?select=suppliers(name)", as(ana_)),
       400, "PGRST200"},
      {"malformed json",
       client().Post("/rest/v1/businesses", as(ana_), "{oops", "application/json"), 400,
       "PGRST102"},
      {"unknown body column",
       client().Post("/rest/v1/businesses", as(ana_), R"({"owner_id":"x","admin":true})",
                     "application/json"),
       400, "PGRST204"},
      {"wrong type",
       client().Patch("/rest/v1/businesses?id=eq." + business, as(ana_),
                      R"({"onboarding_step":"six"})", "application/json"),
       400, "22P02"},
      {"missing business",
       client().Post("/rest/v1/app_users", as(ana_),
                     Json{{"auth_uid", uid(ana_)}, {"business_id", "nope"}}.dump(),
                     "application/json"),
       409, "23503"},
      {"not null",
       client().Post("/rest/v1/suppliers", as(ana_), R"({"name":"Sin dueño"})", "application/json"),
       400, "23502"},
      {"unknown function",
       client().Post("/rest/v1/rpc/drop_everything", as(ana_), "{}", "application/json"), 404,
       "PGRST202"},
      {"forged token", client().Get("/rest/v1/businesses", as(Json{{"access_token", "a.b.c"}})),
       401, "PGRST301"},
      {"other schema", client().Get("/rest/v1/businesses", as(ana_, {{"Accept-Profile", "auth"}})),
       406, "PGRST106"},
  };
  for (auto& c : cases) {
    // A false httplib::Result means the transport failed. ASSERT stops the test here so the result
    // is never dereferenced.
    ASSERT_TRUE(c.result) << c.name;
    EXPECT_EQ(c.result->status, c.status) << c.name << ": " << c.result->body;
    const Json body = json_of(c.result);
    EXPECT_EQ(body.value("code", ""), c.code) << c.name;
    EXPECT_TRUE(body.contains("message") && body.contains("details") && body.contains("hint"))
        << c.name;
  }
}

// With no apikey header the server answers 401 "No API key found in request". A user access token
// placed in apikey is rejected as an invalid key, so a session token cannot stand in for the API
// key.
TEST_F(Rest, ApiKeyIsRequiredAndMustBeOurs) {
  auto missing = client().Get("/rest/v1/businesses");
  EXPECT_EQ(missing->status, 401);
  EXPECT_EQ(json_of(missing)["message"], "No API key found in request");
  auto wrong =
      client().Get("/rest/v1/businesses", httplib::Headers{{"apikey", ana_["access_token"]}});
  EXPECT_EQ(wrong->status, 401);
  EXPECT_EQ(json_of(wrong)["message"], "Invalid API key");
}

// The demo accounts are seeded twice, then each account signs in and is checked. Per case the
// fields are: active business profiles, active supplier profiles, rows from get_user_businesses,
// and how many of those rows have a null profile_id.
TEST_F(Rest, SeededAccountsCoverTheirCases) {
  ASSERT_TRUE(seed_demo_accounts(server_->context()));
  ASSERT_TRUE(seed_demo_accounts(server_->context()));  // a second run adds nothing
  struct Case {
    const char* local_part;
    std::size_t business_profiles;
    std::size_t supplier_profiles;
    std::size_t rpc_rows;
    std::size_t rpc_without_profile;
  } cases[] = {
      {"sin-perfil", 0, 0, 0, 0},
      {"negocio", 1, 0, 1, 0},
      {"suplidor", 0, 1, 0, 0},
      {"varios", 2, 2, 2, 0},
      {"dueno-sin-perfil", 0, 0, 1, 1},
      {"inactivo", 0, 0, 0, 0},
      {"onboarding-completo", 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    const Json session =
        sign_in(std::string(c.local_part) + "@demo.mercavo.test", std::string(kDemoPassword));
    ASSERT_TRUE(session.contains("access_token")) << c.local_part;
    // Only profiles with is_active=true are counted, so the "inactivo" account expects 0 of each.
    const std::string filter = "&auth_uid=eq." + uid(session) + "&is_active=eq.true";
    EXPECT_EQ(json_of(client().Get("/rest/v1/app_users?select=id" + filter, as(session))).size(),
              c.business_profiles)
        << c.local_part;
    EXPECT_EQ(
        json_of(client().Get("/rest/v1/supplier_users?select=id" + filter, as(session))).size(),
        c.supplier_profiles)
        << c.local_part;
    const Json rows = json_of(
        client().Post("/rest/v1/rpc/get_user_businesses", as(session), "{}", "application/json"));
    EXPECT_EQ(rows.size(), c.rpc_rows) << c.local_part;
    // count_if returns the iterator difference type; the expected count is cast to a signed long
    // so both sides of the comparison are signed.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const Json& row) { return row["profile_id"].is_null(); }),
              static_cast<long>(c.rpc_without_profile))
        << c.local_part;
  }
  // The onboarding-completo account's business is read as a single object and must have
  // onboarding_completed set to true.
  const Json finished =
      sign_in("onboarding-completo@demo.mercavo.test", std::string(kDemoPassword));
  EXPECT_EQ(json_of(client().Get(
                "/rest/v1/businesses?select=onboarding_completed&owner_id=eq." + uid(finished),
                as(finished, {kObject})))["onboarding_completed"],
            true);
}

}  // namespace
}  // namespace mercavo::backend::testing
