#pragma once
#include "core/igameplay_stage.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"

#include <vector>

namespace sw {

/// Switches the gameplay stages on and off as the level's state changes.
class GameplayController : public SceneSingleton<GameplayController> {
 public:
  /// The first live stage serving the state, or null.
  IGameplayStage* GetStageByType(LevelState levelState) const;
  /// The stages found below this object when it was enabled; a destroyed one reads null.
  const std::vector<Ref<IGameplayStage>>& Stages() const { return _gameplayStages; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  std::vector<Ref<IGameplayStage>> _gameplayStages;
};

}  // namespace sw
