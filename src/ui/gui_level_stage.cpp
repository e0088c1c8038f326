#include "ui/gui_level_stage.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "platform/anim/animator.h"

namespace sw {

const char* GUILevelStage::TriggerFor(LevelState target, LevelState current) {
  if (current == target) return "Selected";
  if (static_cast<int>(target) < static_cast<int>(current)) return "Ready";
  return "Idle";
}

void GUILevelStage::UpdateState(LevelState current) {
  _shownState = TriggerFor(_targetLevelState, current);
  if (Animator* a = _animator.Get()) a->SetTrigger(_shownState);
}

void GUILevelStage::OnEnable() {
  // The screen may show before the level is built; the level's first state change arrives then.
  GameController* gc = GameController::Instance();
  if (Level* level = gc ? gc->CurrentLevel() : nullptr) UpdateState(level->CurrentLevelState());
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { UpdateState(s); });
}

}  // namespace sw
