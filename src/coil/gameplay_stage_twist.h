/*
 * Ties a thread movement to the level's twist state, which the constructor sets as the stage's
 * target.
 */
#pragma once
#include "core/gameplay_stage_base.h"

namespace sw {

class ThreadMovement;

class GameplayStageTwist : public GameplayStageBase {
 public:
  GameplayStageTwist() { _targetLevelState = LevelState::Twist; }
  Ref<ThreadMovement> _threadMovement;
  void OnStateEnter() override;
  void OnStateExit() override;
};

}  // namespace sw
