/*
 * Unit tests for the token helpers: a jwt_sign/jwt_verify round trip, the JwtError returned for
 * each kind of bad token, the anon_key derived from a secret, and the claims placed in a user
 * access token. Verification takes the current time as an argument, so the fixed kNow makes expiry
 * checks repeatable.
 */
#include "jwt.h"

#include <gtest/gtest.h>

#include "access_token.h"
#include "crypto.h"

namespace mercavo::backend {
namespace {

constexpr std::string_view kSecret = "a-test-secret-of-more-than-thirty-two-characters";
// A fixed clock value; every expiry in these tests is relative to it.
constexpr std::int64_t kNow = 1800000000;

TEST(Jwt, SignedTokenVerifiesWithItsClaims) {
  const auto token = jwt_sign({{"sub", "u1"}, {"exp", kNow + 60}}, kSecret);
  auto claims = jwt_verify(token, kSecret, kNow);
  ASSERT_TRUE(claims);
  EXPECT_EQ((*claims)["sub"], "u1");
}

// promoted keeps the original header and signature but swaps in a new payload, so it must fail the
// signature check. unsigned_token has a header declaring alg none, the original payload and an
// empty signature, and must be refused as malformed.
TEST(Jwt, RefusesTamperedForeignExpiredAndMalformedTokens) {
  const auto token = jwt_sign({{"role", "anon"}, {"exp", kNow + 60}}, kSecret);
  const auto dot = token.find('.');
  const auto last_dot = token.rfind('.');
  const std::string promoted = token.substr(0, dot + 1) +
                               base64url_encode(R"({"role":"service_role","exp":1900000000})") +
                               token.substr(last_dot);
  const std::string unsigned_token =
      base64url_encode(R"({"alg":"none","typ":"JWT"})") + token.substr(dot, last_dot - dot) + ".";
  struct Case {
    std::string name;
    std::string token;
    std::string_view secret;
    std::int64_t now;
    JwtError error;
  } cases[] = {
      {"payload changed", promoted, kSecret, kNow, JwtError::kBadSignature},
      {"other secret", token, "another-secret-of-more-than-thirty-two-chars", kNow,
       JwtError::kBadSignature},
      {"expired", token, kSecret, kNow + 60, JwtError::kExpired},
      {"alg none", unsigned_token, kSecret, kNow, JwtError::kMalformed},
      {"two segments", token.substr(0, last_dot), kSecret, kNow, JwtError::kMalformed},
      {"four segments", token + ".x", kSecret, kNow, JwtError::kMalformed},
      {"garbage", "not a token", kSecret, kNow, JwtError::kMalformed},
  };
  for (const auto& c : cases) {
    auto result = jwt_verify(c.token, c.secret, c.now);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

// The same secret always gives the same key, different secrets give different keys, the key is 208
// characters long, and it verifies as a token carrying role anon.
TEST(AnonKey, IsStablePerSecretAndShapedLikeAHostedKey) {
  const auto key = anon_key(kSecret);
  EXPECT_EQ(key, anon_key(kSecret));
  EXPECT_NE(key, anon_key("another-secret-of-more-than-thirty-two-chars"));
  EXPECT_EQ(key.size(), 208u);
  auto claims = jwt_verify(key, kSecret, kNow);
  ASSERT_TRUE(claims);
  EXPECT_EQ((*claims)["role"], "anon");
}

// The last constructor argument, kNow, is the base for exp: the test expects exp to equal kNow +
// kAccessTokenLifetime.
TEST(UserAccessToken, CarriesUserSessionAndLifetime) {
  AccessTokenClaims input{"user-1",   "a@b.test", "session-1", {{"name", "Ana"}},
                          "password", "iss",      kNow};
  auto claims = jwt_verify(user_access_token(input, kSecret), kSecret, kNow);
  ASSERT_TRUE(claims);
  EXPECT_EQ((*claims)["sub"], "user-1");
  EXPECT_EQ((*claims)["session_id"], "session-1");
  EXPECT_EQ((*claims)["role"], "authenticated");
  EXPECT_EQ((*claims)["exp"], kNow + kAccessTokenLifetime);
  EXPECT_EQ((*claims)["user_metadata"]["name"], "Ana");
}

}  // namespace
}  // namespace mercavo::backend
