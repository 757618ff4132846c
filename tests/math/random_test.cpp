// The program's one random generator and the random long doubles drawn from it.

#include <gtest/gtest.h>

#include <cmath>

#include "math/Random.h"

namespace {

// Checks the generator's draws against pinned numbers and against the same recurrence worked out
// in 128-bit integers, then checks that the long doubles made from them stay on their grid. The
// generator's state is shared by the whole program, so a test seeds it before drawing and does not
// depend on earlier tests.
TEST(RandomTest, FirstDrawsForSeedOneArePinned) {
  SeedRandom(1);
  const std::int32_t expected[] = {346, 13854878, 1621890440, 816282396, 1778554774};
  for (std::int32_t e : expected) EXPECT_EQ(NextRandom(), e);
}

TEST(RandomTest, MatchesTheWideArithmeticFormula) {
  for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    SeedRandom(seed);
    unsigned __int128 state = seed;
    for (int k = 0; k < 1000; ++k) {
      // Seed 1 gives the state 0x15A00004E36, whose upper 32 bits are 0x15A = 346, the first
      // pinned draw.
      state = (state * 0x0000015A00004E35ULL + 1) & ~std::uint64_t{0};
      const auto expected = static_cast<std::int32_t>((static_cast<std::uint64_t>(state) >> 32) & 0x7FFFFFFF);
      ASSERT_EQ(NextRandom(), expected) << "seed " << seed << " draw " << k;
    }
  }
}

TEST(RandomTest, SeedingResetsTheHighHalf) {
  SeedRandom(7);
  for (int k = 0; k < 10; ++k) NextRandom();
  SeedRandom(7);
  EXPECT_EQ(RandomState(), 7u);
}

TEST(RandomTest, RandomLdStaysOnTheGridInsideTheInterval) {
  SeedRandom(1);
  for (int k = 0; k < 20000; ++k) {
    const long double r = RandomLd(0.0L, 1.0L);
    ASSERT_GE(r, 0.0L);
    ASSERT_LT(r, 1.0L);
    const long double steps = r * 1000000.0L;
    ASSERT_NEAR(steps, std::round(steps), 1e-6L);
  }
  SeedRandom(1);
  // The first draw after seed 1 is 346, so this is 2 + 2 * 0.000346 = 2.000692.
  EXPECT_EQ(RandomLd(2.0L, 4.0L), 2.0L + 2.0L * 0.000001L * (346 % 1000000));
  const long double reversed = RandomLd(1.0L, -1.0L);
  EXPECT_LE(reversed, 1.0L);
  EXPECT_GT(reversed, -1.0L);
}

}  // namespace
