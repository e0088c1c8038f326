/*
 * Runs the game's start, restart and level choice as tasks that swap scenes behind the transition
 * cover. StartRoutine and RestartTask raise the cover and leave it up, since GameStartTask is what
 * lowers it at the end. The selected level index must be set before the game scene loads, because
 * GameController reads it when that scene starts.
 */
#include "core/application_manager.h"

#include "core/levels_manager.h"
#include "gui/gui_manager.h"
#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/services/services.h"

namespace sw {

namespace {
GUIManager* Gui() { return GUIManager::Instance(); }
// Does nothing while there is no GUI manager, so the scene work goes on without a cover.
void Cover(bool on) {
  if (GUIManager* g = Gui()) g->SetTransaction(on);
}
}  // namespace

void ApplicationManager::OnEnable() {
  ListenWhileEnabled(GameEvents::OnGameRestarted, [this] { GameEvents_OnGameRestarted(); });
  ListenWhileEnabled(GameEvents::OnLevelSelected, [this](int level) { GameEvents_OnLevelSelected(level); });
}

void ApplicationManager::Start() { StartTask(StartRoutine()); }

void ApplicationManager::StartGame(bool instant) { StartTask(GameStartTask(instant)); }

Task ApplicationManager::StartRoutine() {
  Cover(true);
  Application::SetTargetFrameRate(TARGET_FRAME_RATE);
  Services::Haptics().SetHapticsActive(Saves::IsVibration().Value() > 0);
  co_await EndOfFrame();
  if (StartLevelOverride) {
    LevelsManager::SelectedLevelIndex = *StartLevelOverride;
    StartTask(GameStartTask(true));
    co_return;
  }
  LevelsManager::SelectedLevelIndex = Saves::CurrentLevel().Value();
  // Progress still at level 0 skips the main screen and opens the game screen directly.
  StartTask(GameStartTask(Saves::CurrentLevel().Value() == 0));
}

Task ApplicationManager::GameStartTask(bool instant) {
  Cover(true);
  if (SceneManager::IsLoaded(ROOMS_SCENE)) co_await SceneManager::UnloadSceneAsync(ROOMS_SCENE);
  co_await SceneManager::LoadSceneAsync(GAME_SCENE, LoadSceneMode::Additive);
  SceneManager::SetActiveScene(GAME_SCENE);
  // Gives the new scene's objects a frame before a screen is shown over them.
  co_await EndOfFrame();
  if (GUIManager* g = Gui()) g->ShowScreen(instant ? ScreenTypes::Game : ScreenTypes::Main);
  Cover(false);
}

Task ApplicationManager::RestartTask() {
  Cover(true);
  // GameStartTask unloads only the rooms scene, so the old game scene has to go here first.
  co_await SceneManager::UnloadSceneAsync(GAME_SCENE);
  StartTask(GameStartTask(Saves::CurrentLevel().Value() == 0));
}

void ApplicationManager::GameEvents_OnGameRestarted() {
  LevelsManager::SelectedLevelIndex = Saves::CurrentLevel().Value();
  StartTask(RestartTask());
}

void ApplicationManager::GameEvents_OnLevelSelected(int) { StartTask(GameStartTask(true)); }

}  // namespace sw
