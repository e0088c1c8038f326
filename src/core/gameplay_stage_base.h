#pragma once
#include "core/igameplay_stage.h"
#include "platform/core/object.h"

namespace sw {

/// A stage of play switched on and off by the gameplay controller as the level's state changes.
class GameplayStageBase : public Component, public IGameplayStage {
 public:
  bool IsActive() const override { return _isActive; }
  LevelState TargetLevelState() const override { return _targetLevelState; }
  void OnStateEnter() override { _isActive = true; }
  void OnStateExit() override { _isActive = false; }

  LevelState _targetLevelState = LevelState::None;

 protected:
  bool _isActive = false;
};

}  // namespace sw
