/*
 * A stage names the level state it serves and is switched by enter and exit.
 */
#pragma once
#include "model/level_state.h"

namespace sw {

class IGameplayStage {
 public:
  virtual ~IGameplayStage() = default;
  virtual bool IsActive() const = 0;
  virtual LevelState TargetLevelState() const = 0;
  virtual void OnStateEnter() = 0;
  virtual void OnStateExit() = 0;
};

}  // namespace sw
