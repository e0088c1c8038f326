#pragma once
#include "model/level_state.h"
#include "platform/core/object.h"

#include <string>

namespace sw {

class Animator;

/// One stage indicator of the level HUD: done, current or still to come.
class GUILevelStage : public Component {
 public:
  LevelState _targetLevelState = LevelState::None;
  /// Triggers "Idle", "Ready" and "Selected".
  Ref<Animator> _animator;

  /// "Selected" for the current stage, "Ready" for one already done, "Idle" for one to come.
  static const char* TriggerFor(LevelState target, LevelState current);
  void UpdateState(LevelState current);
  /// The trigger last set, or empty before the first.
  const std::string& ShownState() const { return _shownState; }

 protected:
  void OnEnable() override;

 private:
  std::string _shownState;
};

}  // namespace sw
