#pragma once
#include "core/igameplay_stage.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"

#include <vector>

namespace sw {

/// Switches the gameplay stages on and off as the level's state changes.
class GameplayController : public SceneSingleton<GameplayController> {
 public:
  /// The first stage serving the state, or null.
  IGameplayStage* GetStageByType(LevelState levelState) const;
  const std::vector<IGameplayStage*>& Stages() const { return _gameplayStages; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  std::vector<IGameplayStage*> _gameplayStages;
};

}  // namespace sw
