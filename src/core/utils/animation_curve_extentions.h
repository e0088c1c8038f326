#pragma once
#include "platform/anim/animation_curve.h"

namespace sw::AnimationCurveExtentions {

/// The first time of 0, 0.005, 0.010, ... (below 1) at which the curve comes within 0.005 of
/// value; 0 when it never does. precision is accepted for the callers' sake and not used: the
/// step and the tolerance are both 0.005.
float GetTimeByValue(const AnimationCurve& curve, float value, float precision);

}  // namespace sw::AnimationCurveExtentions
