#pragma once
#include "platform/core/object.h"
#include "platform/core/scene_singleton.h"

#include <vector>

namespace sw {

class Level;

/// The level catalogue. Levels are chosen by position and repeat cyclically past the last template.
class LevelsManager : public SceneSingleton<LevelsManager> {
 public:
  /// The number of the level the next game scene load creates; survives scene unloads.
  static inline int SelectedLevelIndex = 0;

  /// Instantiates the template at index modulo the template count (or the forced one) in the active scene.
  Level* CreateLevel(int index);
  const std::vector<Prefab>& Levels() const { return _levels; }

  std::vector<Prefab> _levels;
  bool _forceLevel = false;
  int _forceLevelIndex = 0;
};

}  // namespace sw
