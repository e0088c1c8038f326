#include "core/utils/animation_curve_extentions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;

TEST(AnimationCurveExtentions, FindsTheFirstSampleCloseEnoughOnALinearCurve) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
  float t = AnimationCurveExtentions::GetTimeByValue(line, 0.5f, 0.1f);
  EXPECT_NEAR(t, 0.5f, 0.005f);
  EXPECT_LT(std::fabs(line.Evaluate(t) - 0.5f), 0.005f);
  // It is the first such sample: the one before it is not close enough.
  EXPECT_GE(std::fabs(line.Evaluate(t - 0.005f) - 0.5f), 0.005f);
  EXPECT_LT(t, 0.5f);
}

TEST(AnimationCurveExtentions, ValueNeverReachedGivesZero) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(AnimationCurveExtentions::GetTimeByValue(line, 2.0f, 0.1f), 0.0f);
  EXPECT_EQ(AnimationCurveExtentions::GetTimeByValue(line, -0.5f, 0.1f), 0.0f);
}

TEST(AnimationCurveExtentions, PrecisionArgumentChangesNothing) {
  AnimationCurve falling = AnimationCurve::Linear(0, 1, 1, 0);
  float t = AnimationCurveExtentions::GetTimeByValue(falling, 0.25f, 0.0001f);
  EXPECT_NEAR(t, 0.75f, 0.005f);
  EXPECT_EQ(AnimationCurveExtentions::GetTimeByValue(falling, 0.25f, 0.5f), t);
}

TEST(AnimationCurveExtentions, SampleTimesAccumulateInSinglePrecision) {
  // A step curve that jumps at 0.5: the first sample at or past the jump is the float sum of a
  // hundred 0.005 steps, which lies just below or above 0.5, never exactly at it.
  AnimationCurve step({{0, 0, 0, INFINITY}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
  float expected = 0.0f;
  while (step.Evaluate(expected) < 0.5f) expected += 0.005f;
  EXPECT_EQ(AnimationCurveExtentions::GetTimeByValue(step, 1.0f, 0.0f), expected);
  EXPECT_NE(expected, 0.5f);

  // The sum also falls short of 1 after two hundred steps, so one more sample is taken there.
  AnimationCurve steep = AnimationCurve::Linear(0, 0, 1, 1000);
  float last = AnimationCurveExtentions::GetTimeByValue(steep, steep.Evaluate(0.999999f), 0.0f);
  EXPECT_GT(last, 0.999f);
  EXPECT_LT(last, 1.0f);
}
