/*
 * Checks the URL-safe base64 codec, the UUID shape and its randomness, and HMAC-SHA256 against a
 * fixed key and message with a known digest.
 */
#include "crypto.h"

#include <gtest/gtest.h>

#include <regex>

namespace mercavo::backend {
namespace {

TEST(Base64Url, RoundTripsEveryTailLength) {
  // Lengths 0 to 4 cover every remainder mod 3. The last input holds bytes above 0x7f and a NUL.
  const std::vector<std::string> inputs = {"",    "f",    "fo",
                                           "foo", "foob", std::string("\xff\xfe\x00\x3e", 4)};
  for (const auto& bytes : inputs) {
    std::string decoded;
    ASSERT_TRUE(base64url_decode(base64url_encode(bytes), decoded)) << bytes;
    EXPECT_EQ(decoded, bytes);
  }
  // 0xfb 0xff is 11111011 11111111. Its sextets 62, 63 and 60 map to '-', '_' and '8', with no '='
  // padding.
  EXPECT_EQ(base64url_encode(std::string("\xfb\xff", 2)), "-_8");
}

TEST(Base64Url, RefusesForeignCharactersAndImpossibleLengths) {
  std::string out;
  EXPECT_FALSE(base64url_decode("ab+c", out));  // standard alphabet, not URL-safe
  EXPECT_FALSE(base64url_decode("ab/c", out));
  EXPECT_FALSE(base64url_decode("abcde", out));  // 5 characters cannot encode whole bytes
  // Padding is accepted on input.
  EXPECT_TRUE(base64url_decode("Zm8=", out));
  EXPECT_EQ(out, "fo");
}

TEST(Uuid, IsVersionFourAndRandom) {
  // The version nibble must be 4 and the variant nibble 8, 9, a or b.
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = uuid_v4();
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_NE(first, uuid_v4());
}

TEST(Hmac, MatchesRfc4231Case2) {
  EXPECT_EQ(hex_encode(hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace mercavo::backend
