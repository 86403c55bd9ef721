/*
 * Checks the select-list and column-list parsers against the forms pages send and the forms they
 * must refuse. Each parse is compared through a compact text rendering of its items.
 */
#include "select_list.h"

#include <gtest/gtest.h>

#include "concat.h"

namespace mercavo::backend {
namespace {

// Renders items as comma-separated "alias:name", with an embed's children in parentheses,
// recursively, so a whole parse compares as one string. For example, alias "owner", name
// "businesses" and one child "*" give "owner:businesses(*)".
std::string describe(const std::vector<SelectItem>& items) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty())
      text += ",";
    if (!item.alias.empty())
      text += item.alias + ":";
    text += item.name;
    // An embed with no children still prints "()", which is how "businesses()" comes back
    // unchanged.
    if (item.is_embed)
      text += concat("(", describe(item.children), ")");
  }
  return text;
}

TEST(SelectList, ParsesTheFormsThePagesSend) {
  // Each pair is an input and its expected rendering. The expected side drops blanks, quotes and
  // the "!" part, so none of these may reach the item names.
  const std::pair<std::string, std::string> cases[] = {
      {"*", "*"},
      {"id,name,role,businesses(name,logo_url)", "id,name,role,businesses(name,logo_url)"},
      {"id, name , businesses ( name, logo_url )", "id,name,businesses(name,logo_url)"},
      {"\"id\",\"auth_uid\"", "id,auth_uid"},
      {"key:id,owner:businesses(*)", "key:id,owner:businesses(*)"},
      {"businesses!app_users_business_id_fkey(name)", "businesses(name)"},
      {"businesses()", "businesses()"},
  };
  for (const auto& [input, expected] : cases) {
    auto parsed = parse_select_list(input);
    ASSERT_TRUE(parsed) << input << ": " << parsed.error();
    EXPECT_EQ(describe(*parsed), expected) << input;
  }
}

TEST(SelectList, RefusesWhatItCannotAnswer) {
  // Expected refusals: empty input, a trailing comma, an unclosed parenthesis, nesting two deep, a
  // "::" cast, an alias on "*", a stray closer and an unclosed quote.
  for (const char* input :
       {"", "id,", "businesses(name", "a(b(c))", "id::text", "x:*", "id)", "\"id"}) {
    EXPECT_FALSE(parse_select_list(input)) << input;
  }
}

TEST(ColumnList, ReadsQuotedAndPlainNames) {
  auto parsed = parse_column_list("\"owner_id\",\"name\",email");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, (std::vector<std::string>{"owner_id", "name", "email"}));
  // Quoted names with no comma between them, and an empty list, must both fail.
  EXPECT_FALSE(parse_column_list("\"a\" \"b\""));
  EXPECT_FALSE(parse_column_list(""));
}

}  // namespace
}  // namespace mercavo::backend
