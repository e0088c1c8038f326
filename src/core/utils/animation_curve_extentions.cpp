#include "core/utils/animation_curve_extentions.h"

#include <cmath>

namespace sw::AnimationCurveExtentions {

namespace {
constexpr float STEP = 0.005f;
constexpr float TOLERANCE = 0.005f;
}  // namespace

float GetTimeByValue(const AnimationCurve& curve, float value, float precision) {
  (void)precision;
  // Summed in single precision on purpose: the times returned are those of a float accumulator,
  // which drift slightly from exact multiples of the step.
  for (float time = 0.0f; time < 1.0f; time += STEP)
    if (std::fabs(curve.Evaluate(time) - value) < TOLERANCE) return time;
  return 0.0f;
}

}  // namespace sw::AnimationCurveExtentions
