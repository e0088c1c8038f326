#pragma once
#include "platform/core/event.h"

namespace sw {

/// The game's hub of flow events; anyone may raise them.
class GameEvents {
 public:
  static inline Event<> OnGameRestarted;
  static inline Event<> OnLevelFinished;
  static inline Event<int> OnLevelSelected;
};

}  // namespace sw
