/*
 * Checks the random generator both as separate objects and as the shared static one: equal seeds
 * repeat a sequence, integer ranges leave out their maximum, and float ranges may include it.
 * Seeds are fixed, so a run that passes once passes again.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

using namespace sw;

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(1234), b(1234), other(4321);
  std::vector<int> fromA, fromB, fromOther;
  for (int i = 0; i < 100; ++i) {
    fromA.push_back(a.NextInt(0, 1000));
    fromB.push_back(b.NextInt(0, 1000));
    fromOther.push_back(other.NextInt(0, 1000));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromOther);

  // Reseeding must also discard the hundred draws already made.
  a.SetSeed(77);
  b.SetSeed(77);
  EXPECT_EQ(a.NextValue(), b.NextValue());
}

TEST(Random, SharedGeneratorIsReproducibleAfterSeed) {
  Random::Seed(99);
  int first = Random::Range(0, 1 << 30);
  float second = Random::Value();
  float third = Random::Range(-2.0f, 2.0f);
  Random::Seed(99);
  // The replay asks in the same order as before, since each draw moves the shared generator on.
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
  EXPECT_EQ(Random::Value(), second);
  EXPECT_EQ(Random::Range(-2.0f, 2.0f), third);
}

struct IntRangeCase {
  int minInclusive, maxExclusive;
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInRangeAndReachesEveryValue) {
  const auto [lo, hi] = GetParam();
  Random random(7);
  // One counter for each value, shifted by the minimum: -3 to 4 gives seven slots, with -3 in slot
  // 0 and 3 in slot 6.
  std::vector<int> seen(static_cast<std::size_t>(hi - lo), 0);
  for (int i = 0; i < 2000; ++i) {
    int v = random.NextInt(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
    ++seen[static_cast<std::size_t>(v - lo)];
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-3, 4},
                                           IntRangeCase{10, 17}));

TEST(Random, EmptyIntRangeGivesItsMinimum) {
  Random random(3);
  EXPECT_EQ(random.NextInt(5, 5), 5);
  // A maximum below the minimum counts as empty too.
  EXPECT_EQ(random.NextInt(5, 2), 5);
}

TEST(Random, WidestIntRangeSpansBothSigns) {
  Random random(3);
  int negatives = 0, positives = 0;
  for (int i = 0; i < 1000; ++i) {
    // This range holds 2^32 - 1 values, more than a signed int can count, so a width worked out in
    // int would overflow.
    int v = random.NextInt(INT32_MIN, INT32_MAX);
    ASSERT_NE(v, INT32_MAX);
    (v < 0 ? negatives : positives) += 1;
  }
  // About 500 of each sign are expected.
  EXPECT_GT(negatives, 400);
  EXPECT_GT(positives, 400);
}

TEST(Random, FloatsStayWithinTheirInclusiveRange) {
  Random random(11);
  // Each starts at the opposite end, so the draws have to pull it across.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = random.NextValue();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    float r = random.NextFloat(-3.0f, -1.0f);
    ASSERT_GE(r, -3.0f);
    ASSERT_LE(r, -1.0f);
  }
  // Spread over the whole interval, not a corner of it.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(random.NextFloat(2.0f, 2.0f), 2.0f);
}
