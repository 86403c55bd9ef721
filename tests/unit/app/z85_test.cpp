/*
 * Tests the Z85 encoder and the channel key built with it. The encoder turns each group of four
 * bytes into five alphabet characters and returns nullopt when the length is not a multiple of
 * four. make_channel_key asks an entropy callback, or the system source, for 16 bytes and encodes
 * them.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "channel_key.h"
#include "z85.h"

namespace mercavo::app {
namespace {

// Eight bytes are two groups of four, so the result is ten characters.
TEST(Z85, EncodesTheReferenceVector) {
  const std::array<uint8_t, 8> bytes = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(Z85, EncodesTheExtremesOfAGroup) {
  EXPECT_EQ(z85_encode(std::array<uint8_t, 4>{0, 0, 0, 0}), "00000");
  EXPECT_EQ(z85_encode(std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
  // An empty input is zero whole groups, so the result is an empty string rather than nullopt.
  EXPECT_EQ(z85_encode(std::span<const uint8_t>{}), "");
}

TEST(Z85, RefusesLengthsThatAreNotWholeGroups) {
  EXPECT_EQ(z85_encode(std::array<uint8_t, 3>{1, 2, 3}), std::nullopt);
  EXPECT_EQ(z85_encode(std::array<uint8_t, 5>{1, 2, 3, 4, 5}), std::nullopt);
}

// 16 bytes make four groups, so the key is 4 × 5 = 20 characters. The callback writes 0xF0, 0xF1
// and so on; the test checks only the requested length, the key's length and its alphabet.
TEST(ChannelKey, IsTwentyAlphabetCharactersFromSixteenRandomBytes) {
  size_t requested = 0;
  const auto key = make_channel_key([&](std::span<uint8_t> out) {
    requested = out.size();
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<uint8_t>(0xF0 + i);
    return true;
  });
  EXPECT_EQ(requested, 16u);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 20u);
  EXPECT_EQ(key->find_first_not_of(kZ85Alphabet), std::string::npos);
}

// When the entropy callback reports failure, no key is made.
TEST(ChannelKey, FailsWithTheEntropySource) {
  EXPECT_EQ(make_channel_key([](std::span<uint8_t>) { return false; }), std::nullopt);
}

// Eight keys from the system source must all differ, so the set ends up with all eight.
TEST(ChannelKey, DiffersBetweenCallsFromTheSystemSource) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    const auto key = make_channel_key();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 20u);
    EXPECT_EQ(key->find_first_not_of(kZ85Alphabet), std::string::npos);
    keys.insert(*key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

}  // namespace
}  // namespace mercavo::app
