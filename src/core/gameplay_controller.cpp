#include "core/gameplay_controller.h"

#include "core/game_controller.h"
#include "core/level.h"

namespace sw {

void GameplayController::OnEnable() {
  _gameplayStages = GetComponentsInChildren<IGameplayStage>();
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  if (GameController* gc = GameController::Instance())
    if (Level* level = gc->CurrentLevel()) Level_OnLevelStateChanged(level->CurrentLevelState());
}

void GameplayController::OnDisable() {
  for (IGameplayStage* stage : _gameplayStages)
    if (stage->IsActive()) stage->OnStateExit();
}

IGameplayStage* GameplayController::GetStageByType(LevelState levelState) const {
  for (IGameplayStage* stage : _gameplayStages)
    if (stage->TargetLevelState() == levelState) return stage;
  return nullptr;
}

void GameplayController::Level_OnLevelStateChanged(LevelState state) {
  // Enter and exit interleave in list order, as stages rely on.
  for (IGameplayStage* stage : _gameplayStages) {
    if (stage->TargetLevelState() == state && !stage->IsActive())
      stage->OnStateEnter();
    else if (stage->TargetLevelState() != state && stage->IsActive())
      stage->OnStateExit();
  }
}

}  // namespace sw
