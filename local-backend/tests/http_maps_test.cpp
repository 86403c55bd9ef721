#include "maps_stand_in.h"
#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;
using Maps = BackendTest;

TEST(MapsSwitch, AcceptsTheLoaderStatesAndStatusWordsOnly) {
  auto both = parse_maps_switch(Json{{"loader", "fail"}, {"geocoderStatus", "OVER_QUERY_LIMIT"}});
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->loader_fails);
  EXPECT_EQ(both->geocoder_status, "OVER_QUERY_LIMIT");

  // A null geocoderStatus clears the status and "ok" clears the loader failure.
  auto reset = parse_maps_switch(Json{{"loader", "ok"}, {"geocoderStatus", nullptr}});
  ASSERT_TRUE(reset);
  EXPECT_FALSE(reset->loader_fails);
  EXPECT_FALSE(reset->geocoder_status);

  // Refused: a non-object, an unknown loader word, a non-string status, a string carrying script
  // characters, and a status word in lower case.
  for (const Json& bad :
       {Json::array(), Json{{"loader", "maybe"}}, Json{{"geocoderStatus", 3}},
        Json{{"geocoderStatus", "OK\");alert(1);//"}}, Json{{"geocoderStatus", "zero_results"}}}) {
    EXPECT_FALSE(parse_maps_switch(bad)) << bad.dump();
  }
}

TEST(MapsSwitch, WrapsTheScriptWithItsOptions) {
  // Empty options serialise to {}, and the status appears under the geocoderStatus key.
  EXPECT_EQ(served_maps_script("run();", {}), "(function (STAND_IN_OPTIONS) {\nrun();\n})({});\n");
  MapsSwitch denied;
  denied.geocoder_status = "REQUEST_DENIED";
  EXPECT_EQ(
      served_maps_script("run();", denied),
      "(function (STAND_IN_OPTIONS) {\nrun();\n})({\"geocoderStatus\":\"REQUEST_DENIED\"});\n");
}

TEST_F(Maps, ServesTheStandInAtTheLoaderAddressUntilSwitchedOff) {
  if (maps_stand_in_script().empty())
    GTEST_SKIP() << "a build for the real maps service carries no stand-in";
  // The switch is for test runs only.
  EXPECT_EQ(client().Put("/_dev/maps", R"({"loader":"fail"})", "application/json")->status, 404);
  EXPECT_EQ(client().Get("/maps/api/js")->status, 200);
  // After this restart the /_dev routes answer; the PUT above, made before it, got 404.
  start(false, true);

  // The query a page would send does not change the script, which still ends with empty options.
  auto script = client().Get("/maps/api/js?key=&libraries=places&callback=initMap&loading=async");
  ASSERT_EQ(script->status, 200);
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(script->get_header_value("Cache-Control"), "no-store");
  EXPECT_NE(script->body.find("Offline maps stand-in"), std::string::npos);
  EXPECT_TRUE(script->body.ends_with("})({});\n"));

  auto set = client().Put("/_dev/maps", R"({"loader":"fail"})", "application/json");
  ASSERT_EQ(set->status, 200);
  // The PUT answers with the whole switch state, the unset status as null.
  EXPECT_EQ(json_of(set), (Json{{"loader", "fail"}, {"geocoderStatus", nullptr}}));
  EXPECT_EQ(client().Get("/maps/api/js")->status, 503);

  // A PUT that names only geocoderStatus leaves the loader working again, as the 200 below shows.
  ASSERT_EQ(client()
                .Put("/_dev/maps", R"({"geocoderStatus":"ZERO_RESULTS"})", "application/json")
                ->status,
            200);
  auto answering = client().Get("/maps/api/js");
  ASSERT_EQ(answering->status, 200);
  EXPECT_TRUE(answering->body.ends_with("})({\"geocoderStatus\":\"ZERO_RESULTS\"});\n"));

  // A body that is not JSON is refused, and DELETE returns the switch to its defaults.
  EXPECT_EQ(client().Put("/_dev/maps", "not json", "application/json")->status, 400);
  ASSERT_EQ(client().Delete("/_dev/maps")->status, 200);
  EXPECT_EQ(json_of(client().Get("/_dev/maps")),
            (Json{{"loader", "ok"}, {"geocoderStatus", nullptr}}));
  EXPECT_TRUE(client().Get("/maps/api/js")->body.ends_with("})({});\n"));
}

}  // namespace
}  // namespace mercavo::backend::testing
