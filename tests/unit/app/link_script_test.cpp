/*
 * Tests the link-opener script. It must be read from the asset store with its channel and key
 * placeholders filled in, and every placeholder occurrence must be replaced. A store that lacks
 * the script must make reading it fail, with the script's path named in the error.
 */
#include "link_script.h"

#include <gtest/gtest.h>

#include "app_context.h"

namespace mercavo::app {
namespace {

TEST(LinkScript, ComesFromTheStoreWithTheChannelAndKeyFilledIn) {
  auto context = build_app_context();
  ASSERT_TRUE(context) << context.error().message;
  // If any "__MERCAVO_" text survives, some placeholder was not filled in.
  const std::string script = link_script(context->link_script, "mercavo", "HelloWorldHelloWorld");
  EXPECT_EQ(script.find("__MERCAVO_"), std::string::npos);
  EXPECT_NE(script.find("\"HelloWorldHelloWorld\""), std::string::npos);
  EXPECT_NE(script.find("messageHandlers.mercavo"), std::string::npos);
  EXPECT_NE(script.find("\"_blank\""), std::string::npos);
}

// Placeholders may repeat and come in any order. Every occurrence is replaced, not just the first
// one.
TEST(LinkScript, FillsEveryPlaceholder) {
  EXPECT_EQ(
      link_script("k=__MERCAVO_CHANNEL_KEY__;c=__MERCAVO_CHANNEL__;k2=__MERCAVO_CHANNEL_KEY__",
                  "chan", "KEY"),
      "k=KEY;c=chan;k2=KEY");
}

// An empty store and an empty policy text are enough to build a handler; it simply has no script
// to find.
TEST(LinkScript, AStoreWithoutItFailsTheContext) {
  const store::StoreData empty{};
  const store::AssetHandler assets(empty, "", "mercavo://app");
  const auto script = read_link_script(assets);
  ASSERT_FALSE(script);
  EXPECT_NE(script.error().message.find("/_shell/link-opener.js"), std::string::npos);
}

}  // namespace
}  // namespace mercavo::app
