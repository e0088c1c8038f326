/*
 * Creates the selected level, initialises the scene's parts, then the level itself, and last asks
 * for the target pictures. Missing pieces are skipped.
 */
#include "core/game_controller.h"

#include "core/level.h"
#include "core/levels_manager.h"
#include "model/saves/saves.h"

namespace sw {

// The comparison is strict: with an interval of 1 and a key taken on level 3, level 4 has none and
// level 5 can.
bool GameController::WithChestKey(int levelIndex) const {
  return levelIndex - Saves::ChestKeyLevelTaken().Value() > _chestKeyGenerationInterval &&
         Saves::ChestKeysCount().Value() < MAX_CHEST_KEYS;
}

void GameController::CreateGame() {
  const int index = LevelsManager::SelectedLevelIndex;
  LevelsManager* levels = LevelsManager::Instance();
  Level* level = levels ? levels->CreateLevel(index) : nullptr;
  if (level) _currentLevel = level->SelfRef(level);
  const bool withKey = WithChestKey(index);
  for (auto& part : _levelParts)
    if (ILevelPart* p = part.Get()) p->Initialize();
  if (level) level->Initialize(index, withKey);
  // Passes the level's own Index(), which may differ from the selected number.
  if (ITargetCreator* creator = _targetCoilCreater.Get(); creator && level) creator->CreateTargets(level->Index(), {});
}

void GameController::OnDisable() {
  for (auto& part : _levelParts)
    if (ILevelPart* p = part.Get()) p->Deinitialize();
}

}  // namespace sw
