#include "core/game_controller.h"

#include "coil/coil.h"
#include "coil/thread_controller.h"
#include "core/level.h"
#include "core/levels_manager.h"
#include "core/saves/saves.h"

namespace sw {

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
  if (Coil* coil = _coil.Get()) coil->Initialize();
  if (ThreadController* tc = _threadController.Get()) tc->Initialize();
  if (level) level->Initialize(index, withKey);
  // The target pictures are rendered here once the targets file exists.
}

void GameController::OnDisable() {
  if (Coil* coil = _coil.Get()) coil->Deinitialize();
  if (ThreadController* tc = _threadController.Get()) tc->Deinitialize();
}

}  // namespace sw
