/*
 * Pins the exact output of two generators, so a change to either algorithm or its seeding shows up
 * as a different number. Rand, RandInt and RandFloatTo are driven through SeedRandom, RandFloat
 * through SeedRandFloat. The state is shared by the tests, so each one seeds before it draws.
 */
#include "app/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> FirstValues(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(Kit::Rand());
  }
  return values;
}

TEST(RandomTest, MersenneSequenceMatchesReferenceValues) {
  // MT19937's published first word for seed 5489 is 3499211612 and its
  // 10000th 4123659995; Rand keeps the low 31 bits.
  Kit::SeedRandom(5489);
  EXPECT_EQ(Kit::Rand(), static_cast<int>(3499211612u & 0x7FFFFFFFu));
  // Draws numbers 2 to 9999, which makes the check below see the 10000th.
  for (int i = 2; i < 10000; ++i) {
    Kit::Rand();
  }
  EXPECT_EQ(Kit::Rand(), static_cast<int>(4123659995u & 0x7FFFFFFFu));
}

TEST(RandomTest, SeedZeroStandsFor4357) {
  Kit::SeedRandom(4357);
  const std::vector<int> expected = FirstValues(8);
  Kit::SeedRandom(0);
  EXPECT_EQ(FirstValues(8), expected);
}

TEST(RandomTest, RangesAndZeroBounds) {
  Kit::SeedRandom(1234);
  for (int i = 0; i < 2000; ++i) {
    const int r = Kit::RandInt(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    const float f = Kit::RandFloatTo(3.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_EQ(Kit::RandInt(0), 0);
  EXPECT_EQ(Kit::RandFloatTo(0.0f), 0.0f);
}

TEST(RandomTest, FastGeneratorSequence) {
  struct Case {
    float min, max, expected;
  };
  // Seed 1 gives the states' high words 41, 51235 and 6334.
  const Case cases[] = {
      {0.0f, 1.0f, static_cast<float>(41 * 65537.0 / 4294967296.0)},
      {10.0f, 20.0f, static_cast<float>(10.0 + 10.0 * (51235 * 65537.0 / 4294967296.0))},
      {-1.0f, 1.0f, static_cast<float>(-1.0 + 2.0 * (6334 * 65537.0 / 4294967296.0))},
  };
  Kit::SeedRandFloat(1);
  // The rows must run in this order, as each draw moves the state on. The first draw, 41, fills
  // both 16-bit halves: 41 * 65537 / 4294967296 is about 0.000626.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Kit::RandFloat(c.min, c.max), c.expected);
  }
}

TEST(RandomTest, FastGeneratorNeverReachesMax) {
  // This seed makes the next draw the largest one, 65535.
  Kit::SeedRandFloat(1880880705u);
  // 65535 * 65537 is 4294967295; divided by 4294967296 it would round to 1.0 as a float, so the
  // upper bound needs care to stay out of reach.
  const float top = Kit::RandFloat(0.0f, 1.0f);
  EXPECT_LT(top, 1.0f);
  EXPECT_GT(top, 0.9999f);
}

TEST(RandomTest, FastGeneratorSeedZeroDrawsFromMersenne) {
  Kit::SeedRandom(77);
  // Takes the value that seed 0 should pull from the Mersenne generator after the same
  // SeedRandom(77), and uses it as an explicit seed.
  const uint32_t state = static_cast<uint32_t>(Kit::Rand());
  Kit::SeedRandFloat(state);
  const float expected = Kit::RandFloat(0.0f, 100.0f);
  Kit::SeedRandom(77);
  Kit::SeedRandFloat(0);
  EXPECT_EQ(Kit::RandFloat(0.0f, 100.0f), expected);
}

}  // namespace
