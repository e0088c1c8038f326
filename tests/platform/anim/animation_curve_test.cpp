#include "platform/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sw;

namespace {
// From (1, 2) leaving with slope 1 to (3, 0) arriving with slope -1: a segment two long, so the
// tangents weigh twice what they would on a unit segment.
AnimationCurve Bump() { return AnimationCurve({{1, 2, 0, 1}, {3, 0, -1, 0}}); }
}  // namespace

struct SampleCase {
  float time;
  float value;
};

class AnimationCurveHermite : public ::testing::TestWithParam<SampleCase> {};

// Values worked out by hand from the Hermite basis at s = (t - 1) / 2.
TEST_P(AnimationCurveHermite, BumpMatchesTheHermiteBasis) {
  EXPECT_NEAR(Bump().Evaluate(GetParam().time), GetParam().value, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Samples, AnimationCurveHermite,
                         ::testing::Values(SampleCase{1.0f, 2.0f},     // s = 0
                                           SampleCase{1.5f, 2.0625f},  // s = 1/4
                                           SampleCase{2.0f, 1.5f},     // s = 1/2
                                           SampleCase{2.5f, 0.6875f},  // s = 3/4
                                           SampleCase{3.0f, 0.0f}));   // s = 1

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
  AnimationCurve curve = Bump();
  // The end tangents point away from the end values; a clamp ignores them.
  for (float t : {-100.0f, 0.0f, 0.999f}) EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
  for (float t : {3.001f, 4.0f, 1e6f, INFINITY}) EXPECT_EQ(curve.Evaluate(t), 0.0f) << t;
}

TEST(AnimationCurve, LinearIsExactlyAStraightLine) {
  AnimationCurve curve = AnimationCurve::Linear(-1, 3, 3, -5);
  for (float t = -1; t <= 3; t += 0.125f) EXPECT_NEAR(curve.Evaluate(t), 3 - 2 * (t + 1), 1e-6f) << t;
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndSymmetric) {
  AnimationCurve curve = AnimationCurve::EaseInOut(0, 10, 2, 20);
  EXPECT_NEAR(curve.Evaluate(0.5f), 10 + 10 * 0.15625f, 1e-5f);  // smoothstep(1/4) = 5/32
  EXPECT_NEAR(curve.Evaluate(1.0f), 15.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(1.5f), 20 - 10 * 0.15625f, 1e-5f);
  // Flat ends: a small step from a key barely moves the value (quadratic, not linear).
  EXPECT_LT(curve.Evaluate(0.01f) - 10.0f, 0.001f);
  EXPECT_LT(20.0f - curve.Evaluate(1.99f), 0.001f);
}

TEST(AnimationCurve, ConstantSingleKeyAndEmptyCurvesAreFlat) {
  AnimationCurve constant = AnimationCurve::Constant(0, 1, 4);
  AnimationCurve single({{2, 7, 5, -5}});
  AnimationCurve empty;
  for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 9.0f}) {
    EXPECT_EQ(constant.Evaluate(t), 4.0f) << t;
    EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
    EXPECT_EQ(empty.Evaluate(t), 0.0f) << t;
  }
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  AnimationCurve outStep({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  AnimationCurve inStep({{0, 1, 0, 0}, {1, 5, -INFINITY, 0}});
  for (const AnimationCurve* curve : {&outStep, &inStep}) {
    EXPECT_EQ(curve->Evaluate(0.0f), 1.0f);
    EXPECT_EQ(curve->Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve->Evaluate(0.999f), 1.0f);
    EXPECT_EQ(curve->Evaluate(1.0f), 5.0f);
  }
}

TEST(AnimationCurve, KeysAreKeptInTimeOrderAndEvaluatedPerSegment) {
  AnimationCurve curve({{2, 4, 2, 2}, {0, 0, 1, 1}, {1, 1, 1, 1}});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[1].time, 1.0f);
  EXPECT_EQ(curve.keys()[2].time, 2.0f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);  // slopes 1 and 1 on a rise of 1: straight
  // Midway, Hermite gives (v0 + v1) / 2 + (m0 - m1) / 8 on a unit segment: 2.5 - 1/8.
  EXPECT_NEAR(curve.Evaluate(1.5f), 2.375f, 1e-6f);

  EXPECT_EQ(curve.AddKey(1.5f, 9.0f), 2);
  EXPECT_EQ(curve.AddKey(-1.0f, 9.0f), 0);
  EXPECT_EQ(curve.AddKey(3.0f, 9.0f), 5);
  EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1);  // a key already sits there
  ASSERT_EQ(curve.length(), 6);
  for (int i = 1; i < curve.length(); ++i)
    EXPECT_LT(curve.keys()[static_cast<std::size_t>(i - 1)].time, curve.keys()[static_cast<std::size_t>(i)].time);
  EXPECT_EQ(curve.keys()[2].value, 1.0f);  // the rejected key changed nothing
}
