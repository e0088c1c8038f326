/*
 * Evaluates keyframe curves and builds the common shapes. The constructors sort the keys by time
 * and AddKey inserts in place, so Evaluate can rely on that order for its binary search. The
 * factories only choose end tangents; the interpolation itself happens in Evaluate.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

// Linear(0, 0, 2, 10) gets slope 5 at both keys, and the Hermite blend then gives 5 at time 1.
// Equal times get slope 0 instead of a division by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Here front.time < time < back.time, so the segment found has a positive length.
  auto right =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
  if (right == keys_.end()) return keys_.back().value;  // NaN time: hold the end.
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  // Must come before the blend: an infinite tangent multiplied into it would give infinity or NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite basis; tangents are per unit of time, so they scale by the segment's length.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * (k0.outTangent * dt) + h01 * k1.value + h11 * (k1.inTangent * dt);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  // lower_bound stops at the first key not earlier than the new one, so a key at exactly the same
  // time can only be found here.
  if (at != keys_.end() && at->time == key.time) return -1;
  auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

}  // namespace sw
