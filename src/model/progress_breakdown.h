#pragma once
// What a level's progress is made of: the three measures, the weights they are mixed with and the
// bonus on top. The progress is computed from this value and from nothing else, so a screen that
// shows the breakdown shows the very numbers the progress came from.
#include <algorithm>

namespace sw {

struct ProgressBreakdown {
  struct Measure {
    /// How closely the coil meets the target in this respect, 0..1.
    float value = 1;
    float weight = 0;
    /// Whether the target asks anything of it (rings to wind, decorations to place). A measure
    /// asked nothing is met in full and still counts with its weight.
    bool asked = true;
  };

  Measure form;
  Measure color;
  Measure decor;
  /// Added to the weighted mean before clamping.
  float bonus = 0;

  float WeightSum() const { return form.weight + color.weight + decor.weight; }
  /// The weighted mean of the measures, before the bonus. Weights that add up to nothing give
  /// nothing to mean: 0 rather than a division by zero.
  float General() const {
    const float sum = WeightSum();
    if (!(sum > 0)) return 0;
    return (form.value * form.weight + color.value * color.weight + decor.value * decor.weight) / sum;
  }
  /// What one measure adds to the weighted mean: its value times its share of the weights.
  float Share(const Measure& m) const {
    const float sum = WeightSum();
    return sum > 0 ? m.value * m.weight / sum : 0;
  }
  /// The level's progress: the weighted mean plus the bonus, clamped to [0, 1].
  float Progress() const { return std::clamp(General() + bonus, 0.0f, 1.0f); }
};

}  // namespace sw
