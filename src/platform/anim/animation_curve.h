#pragma once
// A curve through keyframes, cubic Hermite between neighbours, held flat before the first key
// and after the last. Tangents are slopes (value per unit of time).
#include <initializer_list>
#include <vector>

namespace sw {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  /// Slope arriving at this key from the left.
  float inTangent = 0.0f;
  /// Slope leaving this key to the right. An infinite slope on either side of a segment makes it
  /// a step: the left key's value holds until the right key's time.
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time (keys at equal times keep their order).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// v from t0 to t1 (and, like every curve, beyond).
  static AnimationCurve Constant(float t0, float t1, float v);

  /// 0 for a curve without keys, the key's value for a curve with one.
  float Evaluate(float time) const;
  /// Inserts the key in time order and returns its index, or -1 (adding nothing) when a key
  /// already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace sw
