/*
 * Leaves a finished level by storing the next number and raising the restart event; in any other
 * state it only sets the error.
 */
#include "boot/flow_steps.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "model/game_events.h"
#include "model/saves/saves.h"

namespace sw {

bool RunNextLevel(std::string& error) {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  if (!level || level->CurrentLevelState() != LevelState::Result) {
    error = "nextLevel wants a finished level (the result stage)";
    return false;
  }
  // Stored before the event, so its handlers already read the new number: LevelIndex 7 stores 8.
  Saves::CurrentLevel().SetValue(level->LevelIndex() + 1);
  GameEvents::OnGameRestarted.Raise();
  return true;
}

}  // namespace sw
