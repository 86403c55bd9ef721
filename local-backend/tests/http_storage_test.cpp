/*
 * Tests the storage endpoints of the documents bucket over HTTP. Covered are multipart uploads,
 * public reads with no headers, refusal of duplicates unless x-upsert is true, bulk removal,
 * owner-only writes, the object size limit, and rejection of odd paths and other buckets. The
 * Storage fixture opens a session for Ana and creates her business. Object paths start with that
 * business id, and the tests show that writes under it succeed only for her.
 */
#include "storage_service.h"
#include "test_server.h"

namespace mercavo::backend::testing {
namespace {

using Json = nlohmann::json;

class Storage : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    ana_ = confirmed_session("ana@shop.test");
    business_ = create_business(ana_, "Colmado Ana");
  }
  // Always sends x-upsert, as "true" or "false". The form has a cacheControl field and one file
  // part named rnc.pdf with type application/pdf; that type is what a later read returns as
  // Content-Type.
  httplib::Result upload(const Json& session, const std::string& path, const std::string& content,
                         bool upsert = false) {
    auto h = headers(session.is_null() ? "" : session["access_token"].get<std::string>());
    h.emplace("x-upsert", upsert ? "true" : "false");
    const httplib::MultipartFormDataItems form = {{"cacheControl", "3600", "", ""},
                                                  {"", content, "rnc.pdf", "application/pdf"}};
    return client().Post(("/storage/v1/object/documents/" + path).c_str(), h, form);
  }
  // Sends a DELETE with a JSON body {"prefixes": paths}. Unlike upload, this reads access_token
  // directly, so it needs a real session.
  httplib::Result remove(const Json& session, const Json& paths) {
    return client().Delete("/storage/v1/object/documents", headers(session["access_token"]),
                           Json{{"prefixes", paths}}.dump(), "application/json");
  }

  Json ana_;
  std::string business_;
};

TEST_F(Storage, UploadReadRefuseDuplicateAndRemove) {
  const std::string path = business_ + "/rnc/1700000000000.pdf";
  auto uploaded = upload(ana_, path, "%PDF-1 primero");
  ASSERT_EQ(uploaded->status, 200) << uploaded->body;
  // The returned Key is the object path prefixed with the bucket name.
  EXPECT_EQ(json_of(uploaded)["Key"], "documents/" + path);
  EXPECT_TRUE(json_of(uploaded)["Id"].is_string());

  // The public read path needs no API key or token.
  auto read = client().Get("/storage/v1/object/public/documents/" + path);  // no headers at all
  ASSERT_EQ(read->status, 200);
  EXPECT_EQ(read->body, "%PDF-1 primero");
  EXPECT_EQ(read->get_header_value("Content-Type"), "application/pdf");

  // A second upload to the same path without upsert answers 409 Duplicate and leaves the first
  // content in place. The same upload with upsert set to true then replaces it.
  auto duplicate = upload(ana_, path, "%PDF-1 segundo");
  EXPECT_EQ(duplicate->status, 409);
  EXPECT_EQ(json_of(duplicate)["error"], "Duplicate");
  EXPECT_EQ(client().Get("/storage/v1/object/public/documents/" + path)->body, "%PDF-1 primero");
  EXPECT_EQ(upload(ana_, path, "%PDF-1 tercero", true)->status, 200);
  EXPECT_EQ(client().Get("/storage/v1/object/public/documents/" + path)->body, "%PDF-1 tercero");

  // A path that does not exist is skipped without error. The response lists only the objects
  // actually removed, here one.
  auto removed = remove(ana_, Json::array({path, business_ + "/rnc/missing.pdf"}));
  ASSERT_EQ(removed->status, 200);
  ASSERT_EQ(json_of(removed).size(), 1u);
  EXPECT_EQ(json_of(removed)[0]["name"], path);
  EXPECT_EQ(client().Get("/storage/v1/object/public/documents/" + path)->status, 404);
}

// Beto and a visitor are both refused with 403 on a path under Ana's business. Beto's remove
// returns an empty list, and the object stays readable.
TEST_F(Storage, OnlyTheBusinessOwnerWritesItsPaths) {
  const Json beto = confirmed_session("beto@shop.test");
  const std::string path = business_ + "/photo/1.png";
  EXPECT_EQ(upload(beto, path, "x")->status, 403);
  EXPECT_EQ(upload(Json(), path, "x")->status, 403);  // the public key alone
  ASSERT_EQ(upload(ana_, path, "x")->status, 200);
  EXPECT_EQ(json_of(remove(beto, Json::array({path}))), Json::array());
  EXPECT_EQ(client().Get("/storage/v1/object/public/documents/" + path)->status, 200);
}

// One byte over kMaxObjectBytes is refused with 413. statusCode is a string in the body, and
// nothing is stored at the path.
TEST_F(Storage, RefusesAnObjectOverTheSizeLimitAsTheHostedServiceDoes) {
  const std::string path = business_ + "/photo/1.png";
  auto refused = upload(ana_, path, std::string(kMaxObjectBytes + 1, 'x'));
  ASSERT_EQ(refused->status, 413);
  EXPECT_EQ(json_of(refused), (Json{{"statusCode", "413"},
                                    {"error", "Payload too large"},
                                    {"message", "The object exceeded the maximum allowed size"}}));
  EXPECT_EQ(client().Get("/storage/v1/object/public/documents/" + path)->status, 404);
}

// A path with ".." segments and a path with an empty segment ("//") are refused with 400. An
// upload to any bucket other than documents, here avatars, gets 404.
TEST_F(Storage, RefusesOddNamesAndOtherBuckets) {
  EXPECT_EQ(upload(ana_, business_ + "/x/../../escape", "x")->status, 400);
  EXPECT_EQ(upload(ana_, business_ + "//double", "x")->status, 400);
  auto h = headers(ana_["access_token"]);
  EXPECT_EQ(client()
                .Post("/storage/v1/object/avatars/" + business_ + "/a.png", h, "x", "image/png")
                ->status,
            404);
}

}  // namespace
}  // namespace mercavo::backend::testing
