#include "core/gameplay_controller.h"

#include "core/game_controller.h"
#include "core/level.h"

namespace sw {

void GameplayController::OnEnable() {
  // Stages live on their own objects and may go before the controller: hold them by checked handles.
  _gameplayStages.clear();
  for (IGameplayStage* stage : GetComponentsInChildren<IGameplayStage>())
    if (auto* owner = dynamic_cast<Component*>(stage)) _gameplayStages.push_back(owner->SelfRef(stage));
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  if (GameController* gc = GameController::Instance())
    if (Level* level = gc->CurrentLevel()) Level_OnLevelStateChanged(level->CurrentLevelState());
}

void GameplayController::OnDisable() {
  const auto stages = _gameplayStages;
  for (const Ref<IGameplayStage>& ref : stages)
    if (IGameplayStage* stage = ref.Get(); stage && stage->IsActive()) stage->OnStateExit();
}

IGameplayStage* GameplayController::GetStageByType(LevelState levelState) const {
  for (const Ref<IGameplayStage>& ref : _gameplayStages)
    if (IGameplayStage* stage = ref.Get(); stage && stage->TargetLevelState() == levelState) return stage;
  return nullptr;
}

void GameplayController::Level_OnLevelStateChanged(LevelState state) {
  // Enter and exit interleave in list order, as stages rely on. Over a copy: a stage's enter or
  // exit may switch this controller off and on, which gathers the list anew.
  const auto stages = _gameplayStages;
  for (const Ref<IGameplayStage>& ref : stages) {
    IGameplayStage* stage = ref.Get();
    if (!stage) continue;
    if (stage->TargetLevelState() == state && !stage->IsActive())
      stage->OnStateEnter();
    else if (stage->TargetLevelState() != state && stage->IsActive())
      stage->OnStateExit();
  }
}

}  // namespace sw
