/*
 * Tests the pack generator, which turns a folder of built pages into store source text, and the
 * script hashing used for the policy. A fixture writes a page with one inline and one external
 * script, the script file, and an extensionless file into a fresh temp folder. The generated text
 * must be the same on repeated runs, list keys in sorted order, and include hash sources for both
 * the inline script and the script file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generator.h"
#include "script_hash.h"

namespace mercavo::pack {
namespace {

namespace fs = std::filesystem;

TEST(ScriptHash, MatchesTheKnownDigestOfAnInlineScript) {
  EXPECT_EQ(script_hash_source("alert('Hello, world.');"),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(InlineScripts, TakesNonEmptyInlineScriptsInDocumentOrder) {
  // Only inline scripts count: tag case is ignored, empty scripts are skipped, scripts with src
  // are skipped even with a newline before src and an unquoted value, and data-srcset is not
  // mistaken for src.
  const auto scripts = inline_scripts(
      "<head><SCRIPT>first()</SCRIPT><script src=\"/app.js\" defer></script>"
      "<script></script><script type=\"module\" data-srcset=\"x\">second()</script>"
      "<script\nsrc=/b.js>ignored()</script></head>");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], "first()");
  EXPECT_EQ(scripts[1], "second()");
}

class PackFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The folder name combines the random seed and the test name so separate tests never share a
    // folder; remove_all clears anything left under that name.
    root_ = fs::temp_directory_path() /
            ("mercavo-pack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    write("z/index.html", "<script>alert('Hello, world.');</script><script src=/a.js></script>");
    write("a.js", "console.log(1)");
    write("icon", "\x89PNG\r\n\x1a\n....");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

  fs::path root_;
};

TEST_F(PackFixture, OutputIsDeterministicSortedAndCarriesTheHashTables) {
  const auto first = generate_store_source(root_);
  ASSERT_TRUE(first) << first.error().message;
  const auto& text = *first;
  EXPECT_EQ(text, *generate_store_source(root_));

  const auto a = text.find("\"/a.js\"sv");
  const auto icon = text.find("\"/icon\"sv");
  const auto page = text.find("{\"/z/index.html\"sv, kFile");
  ASSERT_NE(a, std::string::npos);
  // Keys must come out sorted: /a.js, then /icon, then /z/index.html.
  EXPECT_LT(a, icon);
  EXPECT_LT(icon, page);
  EXPECT_NE(text.find(script_hash_source("console.log(1)")), std::string::npos);
  EXPECT_NE(text.find("'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='"), std::string::npos);
}

// A path that is not a folder gives an error result whose message says so.
TEST(Pack, MissingFolderIsAnError) {
  const auto result = generate_store_source("/nonexistent-mercavo-pages");
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace mercavo::pack
