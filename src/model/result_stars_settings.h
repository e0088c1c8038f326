#pragma once
// A level's stars: each is earned at its own progress.
#include "platform/core/object.h"

#include <vector>

namespace sw {

struct ProgressStarInfo {
  /// The star's picture in a star row; the count of stars never looks at it.
  Ref<GameObject> _star;
  float _factorToActivate = 0;

  GameObject* Star() const { return _star.Get(); }
  float FactorToActivate() const { return _factorToActivate; }
};

struct ResultStarsSettings {
  std::vector<ProgressStarInfo> _starInfos;

  const std::vector<ProgressStarInfo>& StarInfos() const { return _starInfos; }
  /// How many stars the progress reaches (equality reaches one), whatever their order.
  int GetStarsCount(float progress) const;
};

}  // namespace sw
