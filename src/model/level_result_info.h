#pragma once
// What a finished level leaves behind: its progress, the reward tier and stars that progress
// reached, and the number the level was played as. The result screen is shown with it and the
// stored spool keeps its figures.
#include "model/idata.h"
#include "model/level_progress_settings.h"
#include "model/progress_breakdown.h"
#include "platform/storage/record_fields.h"

#include <optional>

namespace sw {

struct LevelResultInfo : IData {
  float _progress = 0;
  ResultProgressInfo _resultProgressInfo;
  int _stars = 0;
  /// The running level number (the level's LevelIndex), not its template's index.
  int _levelNumber = 0;
  /// What _progress was computed from, when the level measured it. Shown by the result screen;
  /// not stored with the spool (a stored spool keeps its figures, not how they came about).
  std::optional<ProgressBreakdown> _breakdown;

  SW_RECORD_FIELDS(_progress, _resultProgressInfo, _stars, _levelNumber)
};

}  // namespace sw
