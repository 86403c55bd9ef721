#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "link_argument.h"
#include "mercavo/identity.h"

namespace mercavo::app {
namespace {

TEST(StartArguments, TheFirstArgumentIsTheAddress) {
  const std::vector<std::string_view> none;
  EXPECT_FALSE(read_start_arguments(none, true).address);

  const std::vector<std::string_view> link{"mercavo://app/login/", "extra", "more"};
  const auto read = read_start_arguments(link, false);
  EXPECT_EQ(read.address, "mercavo://app/login/");
  EXPECT_EQ(read.ignored, 2u);
  EXPECT_FALSE(read.automation);
}

TEST(StartArguments, OnlyAutomationBuildsKnowTheDriversSwitch) {
  const std::vector<std::string_view> driven{"--automation", "mercavo://app/login/"};
  const auto test_build = read_start_arguments(driven, true);
  EXPECT_TRUE(test_build.automation);
  EXPECT_EQ(test_build.address, "mercavo://app/login/");
  EXPECT_EQ(test_build.ignored, 0u);

  // A release build takes the switch for an address (which the origin check then refuses).
  const auto release = read_start_arguments(driven, false);
  EXPECT_FALSE(release.automation);
  EXPECT_EQ(release.address, "--automation");
  EXPECT_EQ(release.ignored, 1u);
}

// The desktop entry is named after the id the running start registers under, and launches the
// program it describes: the hand-off of links needs both to agree with the identity.
TEST(DesktopEntry, AgreesWithTheIdentity) {
  const AppIdentity identity;
  EXPECT_EQ(identity.bundle_identifier, MERCAVO_APP_ID);
  EXPECT_EQ(identity.product_name, MERCAVO_PRODUCT_NAME);
}

}  // namespace
}  // namespace mercavo::app
