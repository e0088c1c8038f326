#pragma once
#include "model/progress_breakdown.h"

namespace sw {

/// How closely the player's coil matches the level's target, from 0 to 1, computed anew on every
/// read. The level reads it through this contract; the progress measure on the coil implements it.
class ILevelProgress {
 public:
  virtual ~ILevelProgress() = default;
  /// The measures, weights and bonus the progress is made of, measured now.
  virtual ProgressBreakdown Breakdown() = 0;
  /// Breakdown().Progress(): one reading, so the two never disagree.
  virtual float Progress() = 0;
};

}  // namespace sw
