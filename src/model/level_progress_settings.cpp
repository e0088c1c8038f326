/*
 * Finds the reward tier a progress value reaches, as an index or as the tier itself.
 */
#include "model/level_progress_settings.h"

#include <cassert>

namespace sw {

int LevelProgressSettings::GetResultIndexByProgress(float progress) const {
  assert(!_resultProgressInfos.empty() && "a level needs at least one reward tier");
  int choice = 0;
  // No early exit, so the last match wins: with targets 0.3, 0.6 and 0.9, progress 0.7 gives index
  // 1.
  for (std::size_t i = 0; i < _resultProgressInfos.size(); ++i)
    if (progress >= _resultProgressInfos[i]._targetProgress) choice = static_cast<int>(i);
  return choice;
}

const ResultProgressInfo& LevelProgressSettings::GetResultInfoByProgress(float progress) const {
  return _resultProgressInfos[static_cast<std::size_t>(GetResultIndexByProgress(progress))];
}

}  // namespace sw
