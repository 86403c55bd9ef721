// The table policies on a real (temporary) store: who sees and writes which rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "crypto.h"
#include "rest_store.h"
#include "schema.h"

namespace mercavo::backend {
namespace {

class AccessRules : public ::testing::Test {
 protected:
  // Each test gets a fresh database in a randomly named temporary folder, with the schema applied
  // and two businesses: b-ana owned by ana and b-beto owned by beto. ana has an owner profile, and
  // carla is an active cashier in b-ana with an inactive profile in b-beto.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("mercavo-rules-" + random_token(6));
    std::filesystem::create_directories(dir_);
    auto opened = Database::open(dir_ / "test.db");
    ASSERT_TRUE(opened);
    database_ = std::move(*opened);
    ASSERT_TRUE(database_->exec(schema_sql()));
    ASSERT_TRUE(database_->exec(
        "INSERT INTO businesses (id, owner_id, name, email) VALUES "
        "('b-ana', 'ana', 'Colmado Ana', 'ana@shop.test'), ('b-beto', 'beto', 'Bodega Beto', "
        "'beto@shop.test');"
        "INSERT INTO app_users (id, auth_uid, business_id, name, role, is_active) VALUES "
        "('p-ana', 'ana', 'b-ana', 'Ana', 'owner', 1), ('p-caja', 'carla', 'b-ana', 'Carla', "
        "'cashier', 1),"
        "('p-old', 'carla', 'b-beto', 'Carla', 'cashier', 0);"));
  }
  void TearDown() override {
    // The database is closed before its folder is deleted, since an open store can keep its files
    // in use.
    database_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Runs a select as uid and returns each row as compact JSON text, so tests compare exact output.
  // It uses EXPECT because ASSERT cannot be used in a function that returns a value. table_name
  // must be a table find_table knows.
  std::vector<std::string> names(std::string_view table_name, std::string_view select,
                                 const UserId& uid, Access access = Access::kRead,
                                 QueryParams params = {}) {
    const TableDef& table = *find_table(table_name);
    auto projection = resolve_projection(table, select);
    auto filters = parse_filters(table, params);
    EXPECT_TRUE(projection && filters);
    auto rows = RestStore(*database_).select(table, *projection, *filters, uid, access);
    EXPECT_TRUE(rows);
    std::vector<std::string> out;
    for (const auto& row : *rows)
      out.push_back(row.dump());
    return out;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Database> database_;
};

TEST_F(AccessRules, OwnersStaffStrangersAndAnonymousSeeDifferentBusinesses) {
  EXPECT_EQ(names("businesses", "name", "ana"),
            (std::vector<std::string>{R"({"name":"Colmado Ana"})"}));
  // Staff see the businesses they work in, even through an inactive profile's row.
  EXPECT_EQ(names("businesses", "name", "carla").size(), 2u);
  // A user linked to neither business and an anonymous caller both see no rows.
  EXPECT_TRUE(names("businesses", "name", "nobody").empty());
  EXPECT_TRUE(names("businesses", "name", std::nullopt).empty());
}

TEST_F(AccessRules, EmbeddedRowsFollowTheirOwnTablesPolicy) {
  // The is_active filter leaves only p-caja, and its business appears as a single embedded object,
  // not a list.
  EXPECT_EQ(names("app_users", "name,businesses(name)", "carla", Access::kRead,
                  {{"is_active", "eq.true"}}),
            (std::vector<std::string>{R"({"name":"Carla","businesses":{"name":"Colmado Ana"}})"}));
  // The owner sees the staff of her business as a list.
  EXPECT_EQ(names("businesses", "app_users(name)", "ana"),
            (std::vector<std::string>{R"({"app_users":[{"name":"Ana"},{"name":"Carla"}]})"}));
}

TEST_F(AccessRules, WriteCheckRefusesRowsForSomeoneElse) {
  RestStore store(*database_);
  const TableDef& businesses = *find_table("businesses");
  // Inserts a business owned by beto with no policy check, then checks the written ids: as ana
  // they are refused with 42501 and 403, and with no user at all they get 401.
  auto ids = store.insert(businesses, {find_column(businesses, "owner_id")},
                          nlohmann::json::array({{{"owner_id", "beto"}}}));
  ASSERT_TRUE(ids);
  auto checked = store.check_written(businesses, *ids, std::string("ana"));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().code, "42501");
  EXPECT_EQ(checked.error().status, 403);
  EXPECT_EQ(store.check_written(businesses, *ids, std::nullopt).error().status, 401);
  // A cashier reads the business but may not change it.
  auto writable = store.matching(businesses, {}, std::string("carla"), Access::kWrite);
  ASSERT_TRUE(writable);
  EXPECT_TRUE(writable->empty());
}

TEST_F(AccessRules, UserBusinessesListsActiveProfilesThenOwnedWithoutProfile) {
  // With her profile gone, ana is linked only as owner, and she is still listed, with a null
  // profile_id and role owner.
  ASSERT_TRUE(database_->exec("DELETE FROM app_users WHERE id = 'p-ana'"));
  RestStore store(*database_);
  auto ana = store.user_businesses(std::string("ana"));
  ASSERT_TRUE(ana);
  ASSERT_EQ(ana->size(), 1u);
  EXPECT_TRUE((*ana)[0]["profile_id"].is_null());
  EXPECT_EQ((*ana)[0]["business_id"], "b-ana");
  EXPECT_EQ((*ana)[0]["role"], "owner");

  auto carla = store.user_businesses(std::string("carla"));
  ASSERT_TRUE(carla);
  ASSERT_EQ(carla->size(), 1u);  // the inactive profile is not listed
  EXPECT_EQ((*carla)[0]["profile_id"], "p-caja");
  EXPECT_EQ((*carla)[0]["business_name"], "Colmado Ana");
  // An anonymous caller gets an empty list.
  EXPECT_TRUE(store.user_businesses(std::nullopt)->empty());
}

}  // namespace
}  // namespace mercavo::backend
