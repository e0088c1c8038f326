#pragma once
// A level's reward tiers: the progress at which each tier is reached and the soft currency it pays.
#include "platform/storage/record_fields.h"

#include <vector>

namespace sw {

struct ResultProgressInfo {
  float _targetProgress = 0;
  int _reward = 0;

  float TargetProgress() const { return _targetProgress; }
  int Reward() const { return _reward; }
  bool operator==(const ResultProgressInfo&) const = default;
  SW_RECORD_FIELDS(_targetProgress, _reward)
};

/// Authored per level; the tiers are expected in ascending order of their target progress.
struct LevelProgressSettings {
  std::vector<ResultProgressInfo> _resultProgressInfos;

  const std::vector<ResultProgressInfo>& ResultProgressInfos() const { return _resultProgressInfos; }
  /// The last tier in list order whose target progress the progress reaches (equality reaches it),
  /// else the first tier: with ascending tiers, the highest tier reached. The list must not be empty.
  const ResultProgressInfo& GetResultInfoByProgress(float progress) const;
  /// The position of that tier in the list.
  int GetResultIndexByProgress(float progress) const;

  bool operator==(const LevelProgressSettings&) const = default;
  SW_RECORD_FIELDS(_resultProgressInfos)
};

}  // namespace sw
