/*
 * Checks parse_cli: every flag read at once, the defaults when only --data is given, and refusal
 * of malformed command lines.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

namespace mercavo::backend {
namespace {

TEST(CliOptions, ReadsEveryOption) {
  auto options = parse_cli({"--data", "d", "--port", "0", "--web-port", "8080", "--autoconfirm",
                            "--seed", "--test-faults"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->data_dir, "d");
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->web_port, 8080);
  EXPECT_TRUE(options->autoconfirm);
  EXPECT_TRUE(options->seed);
  // --seed alone does not set seed_only.
  EXPECT_FALSE(options->seed_only);
  EXPECT_TRUE(options->test_faults);
}

TEST(CliOptions, DefaultsAndSeedOnly) {
  auto options = parse_cli({"--data", "d", "--seed-only"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->port, 54321);
  EXPECT_EQ(options->web_port, 54323);
  // --seed-only sets seed as well.
  EXPECT_TRUE(options->seed && options->seed_only);
  EXPECT_FALSE(options->test_faults);
}

TEST(CliOptions, RefusesBadCommandLines) {
  // Cases refused: no arguments, no --data, --data or --port with no value, a port above 65535, a
  // port with trailing text, and an unknown flag.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--port", "1"},
      {"--data"},
      {"--data", "d", "--port", "70000"},
      {"--data", "d", "--port", "12x"},
      {"--data", "d", "--verbose"},
      {"--data", "d", "--port"},
  };
  for (const auto& args : cases)
    EXPECT_FALSE(parse_cli(args)) << ::testing::PrintToString(args);
}

}  // namespace
}  // namespace mercavo::backend
