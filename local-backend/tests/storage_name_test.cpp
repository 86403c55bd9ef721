#include <gtest/gtest.h>

#include "storage_service.h"
#include "web_stand_in.h"

namespace mercavo::backend {
namespace {

TEST(ObjectName, AcceptsNormalisedPathsOnly) {
  for (const char* name : {"b1/rnc/1700000000000.pdf", "b1/photo/1.jpeg", "b1/x y/ñ.png"}) {
    EXPECT_TRUE(is_valid_object_name(name)) << name;
  }
  for (const char* name :
       {"", "/b1/x", "b1/x/", "b1//x", "b1/../b2/x", "./x", "b1/..", "b1\\x", "b1/\x01x"}) {
    EXPECT_FALSE(is_valid_object_name(name)) << name;
  }
}

TEST(StandInPage, ShowsPathAndQueryAsTextOnly) {
  const auto page = stand_in_page("/dashboard/<b>", "a=1&b=<script>");
  EXPECT_NE(page.find("<title>Mercavo (área de trabajo local)</title>"), std::string::npos);
  EXPECT_NE(page.find("/dashboard/&lt;b&gt;"), std::string::npos);
  EXPECT_NE(page.find("?a=1&amp;b=&lt;script&gt;"), std::string::npos);
  // The raw tag from the path must not survive anywhere in the page.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("textContent=location.hash"), std::string::npos);
}

}  // namespace
}  // namespace mercavo::backend
