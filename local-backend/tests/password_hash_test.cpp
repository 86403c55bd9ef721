/*
 * Tests hash_password and verify_password. A stored hash is text beginning
 * "pbkdf2-sha256$<iterations>$", followed by the salt and the hash. Verification must accept only
 * the original password, and must refuse stored texts that do not have exactly this shape.
 */
#include "password_hash.h"

#include <gtest/gtest.h>

namespace mercavo::backend {
namespace {

// Lowered iteration count used only in these tests to keep them fast.
constexpr int kFastIterations = 1000;  // the check is the same at any count; keep the suite quick

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
  const auto stored = hash_password("correct horse", kFastIterations);
  EXPECT_TRUE(verify_password("correct horse", stored));
  EXPECT_FALSE(verify_password("correct horsE", stored));
  EXPECT_FALSE(verify_password("", stored));
}

TEST(PasswordHash, SaltsEachHashAndNeverStoresThePassword) {
  const auto first = hash_password("secreto123", kFastIterations);
  // Two hashes of the same password differ, which shows each call uses its own salt.
  EXPECT_NE(first, hash_password("secreto123", kFastIterations));
  EXPECT_EQ(first.find("secreto123"), std::string::npos);
  // rfind with position 0 succeeds only at the start of the string, so this is a starts-with
  // check.
  EXPECT_EQ(first.rfind("pbkdf2-sha256$1000$", 0), 0u);
}

TEST(PasswordHash, DefaultCostIsHigh) {
  EXPECT_GE(kPasswordIterations, 600000);
}

TEST(PasswordHash, RefusesStoredTextsThatAreNotOurHashes) {
  const auto good = hash_password("pw", kFastIterations);
  // Takes everything from the second '$' onward, so the valid "$salt$hash" tail can be attached to
  // bad prefixes below.
  const auto salt_and_hash = good.substr(good.find('$', good.find('$') + 1));
  const std::vector<std::string> stored_texts = {
      std::string(""),
      std::string("pw"),
      "pbkdf2-sha256$1" + salt_and_hash,    // absurdly cheap
      "pbkdf2-sha256$abc" + salt_and_hash,  // no number
      "bcrypt$1000" + salt_and_hash,        // other scheme
      good + "$extra",
      std::string("pbkdf2-sha256$1000$$")};
  for (const auto& stored : stored_texts) {
    EXPECT_FALSE(verify_password("pw", stored)) << stored;
  }
}

}  // namespace
}  // namespace mercavo::backend
