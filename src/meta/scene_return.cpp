/*
 * Swaps the side scene for the game scene while the GUI is held in a transaction.
 */
#include "meta/scene_return.h"

#include "core/application_manager.h"
#include "gui/gui_manager.h"
#include "platform/core/scene_manager.h"

namespace sw {

// The name is taken by value, so the coroutine keeps its own copy across the waits.
Task ReturnToGameScene(std::string sideScene) {
  if (GUIManager* g = GUIManager::Instance()) g->SetTransaction(true);
  co_await SceneManager::UnloadSceneAsync(sideScene);
  co_await SceneManager::LoadSceneAsync(ApplicationManager::GAME_SCENE, LoadSceneMode::Additive);
  SceneManager::SetActiveScene(ApplicationManager::GAME_SCENE);
  if (GUIManager* g = GUIManager::Instance()) {
    g->SetTransaction(false);
    g->ShowScreen(ScreenTypes::Main);
  }
}

}  // namespace sw
