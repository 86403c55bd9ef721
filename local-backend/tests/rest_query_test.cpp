/*
 * Unit tests for the query layer that turns REST parameters into checked structures against table
 * definitions. resolve_projection parses select lists and embeds, parse_filters turns eq and is
 * filters into typed values, and insert_columns picks the columns for an insert. Errors carry the
 * same codes that the HTTP tests expect in response bodies.
 */
#include "rest_query.h"

#include <gtest/gtest.h>

namespace mercavo::backend {
namespace {

// Dereferences find_table without a check, so it may only be called with table names that exist.
const TableDef& table(std::string_view name) {
  return *find_table(name);
}

TEST(Projection, EmbedsToOneAsObjectAndToManyAsList) {
  auto staff = resolve_projection(table("app_users"), "id,name,businesses(name,logo_url)");
  ASSERT_TRUE(staff);
  // items[2] is the businesses embed. It is to-one because app_users holds the link column
  // business_id locally.
  const auto& to_one = std::get<EmbedSelection>(staff->items[2]);
  EXPECT_TRUE(to_one.to_one);
  EXPECT_EQ(to_one.local_column, "business_id");
  EXPECT_EQ(to_one.fields.size(), 2u);

  auto owners = resolve_projection(table("businesses"), "id,app_users(name)");
  ASSERT_TRUE(owners);
  // From businesses, app_users is to-many and is matched through that table's business_id column.
  const auto& to_many = std::get<EmbedSelection>(owners->items[1]);
  EXPECT_FALSE(to_many.to_one);
  EXPECT_EQ(to_many.remote_column, "business_id");
}

TEST(Projection, StarListsEveryColumnInOrder) {
  // An empty select means every column in table order, beginning with id.
  auto all = resolve_projection(table("suppliers"), "");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->items.size(), table("suppliers").columns.size());
  EXPECT_EQ(std::get<FieldSelection>(all->items.front()).key, "id");
}

TEST(Projection, ErrorsNameTheProblem) {
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"businesses", "id,nope", "42703"},
      {"app_users", "id,suppliers(name)", "PGRST200"},
      {"app_users", "id,businesses(nope)", "42703"},
      {"app_users", "id,(", "PGRST100"},
  };
  for (const auto& [name, select, code] : cases) {
    auto result = resolve_projection(table(name), select);
    ASSERT_FALSE(result) << select;
    EXPECT_EQ(result.error().code, code) << select;
  }
}

TEST(Filters, ConvertEqValuesToTheColumnType) {
  // The select key is not a filter, so two filters remain. "true" on a boolean column is stored as
  // the integer 1.
  auto filters = parse_filters(table("app_users"),
                               {{"select", "id"}, {"auth_uid", "eq.u1"}, {"is_active", "eq.true"}});
  ASSERT_TRUE(filters);
  ASSERT_EQ(filters->size(), 2u);
  EXPECT_EQ(std::get<std::string>((*filters)[0].value), "u1");
  EXPECT_EQ(std::get<std::int64_t>((*filters)[1].value), 1);
}

// is.TRUE is accepted regardless of case and becomes 1. is.null and is.unknown both give an empty
// monostate value.
TEST(Filters, IsTakesNullOnAnyColumnAndTruthOnlyOnBooleans) {
  auto filters = parse_filters(
      table("app_users"),
      {{"business_id", "is.null"}, {"is_active", "is.TRUE"}, {"is_active", "is.unknown"}});
  ASSERT_TRUE(filters);
  ASSERT_EQ(filters->size(), 3u);
  for (const auto& filter : *filters)
    EXPECT_EQ(filter.op, FilterOperator::kIs);
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*filters)[0].value));
  EXPECT_EQ(std::get<std::int64_t>((*filters)[1].value), 1);
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*filters)[2].value));
}

// These cases are refused: neq, a value with no operator and order as a key (PGRST100); an unknown
// column (42703); a non-boolean value for a boolean column (22P02); is.nothing and an empty is.
// (PGRST100); and is.true on a text column (42804).
TEST(Filters, RefuseOtherOperatorsUnknownColumnsAndBadValues) {
  const std::tuple<std::string, std::string, std::string_view> cases[] = {
      {"auth_uid", "neq.u1", "PGRST100"}, {"auth_uid", "u1", "PGRST100"},
      {"nope", "eq.1", "42703"},          {"order", "id.asc", "PGRST100"},
      {"is_active", "eq.maybe", "22P02"}, {"business_id", "is.nothing", "PGRST100"},
      {"business_id", "is.", "PGRST100"}, {"auth_uid", "is.true", "42804"},
  };
  for (const auto& [key, value, code] : cases) {
    auto result = parse_filters(table("app_users"), {{key, value}});
    ASSERT_FALSE(result) << key;
    EXPECT_EQ(result.error().code, code) << key << "=" << value;
  }
}

TEST(InsertColumns, ComeFromTheColumnsListOrMatchingKeys) {
  const auto rows = nlohmann::json::array({{{"owner_id", "u"}, {"name", "A"}}});
  // The columns parameter lists quoted column names.
  auto listed = insert_columns(table("businesses"), {{"columns", "\"owner_id\",\"name\""}}, rows);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 2u);

  auto from_keys = insert_columns(table("businesses"), {}, rows);
  ASSERT_TRUE(from_keys);
  EXPECT_EQ(from_keys->size(), 2u);

  // Rows with different key sets give PGRST102, and a key that is not a column gives PGRST204.
  const auto uneven = nlohmann::json::array({{{"owner_id", "u"}}, {{"name", "A"}}});
  EXPECT_EQ(insert_columns(table("businesses"), {}, uneven).error().code, "PGRST102");
  const auto foreign = nlohmann::json::array({{{"owner_id", "u"}, {"password", "x"}}});
  EXPECT_EQ(insert_columns(table("businesses"), {}, foreign).error().code, "PGRST204");
}

}  // namespace
}  // namespace mercavo::backend
