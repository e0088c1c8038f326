/*
 * Wires the hub's buttons to their destinations. Play and settings merely switch screens, while
 * shop and gallery go through EnterSceneTask, which swaps the game scene for another inside a GUI
 * transaction before showing the screen.
 */
#include "ui/main_screen.h"

#include "core/application_manager.h"
#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/core/scene_manager.h"
#include "ui/level_label.h"

#include <string>

namespace sw {

void MainScreen::OnEnable() {
  // Read on each enable, so the number is current when the player returns from a level.
  if (Text* label = _levelLabel.Get()) label->SetText(LevelLabelText(Saves::CurrentLevel().Value()));
  if (Button* b = _playButton.Get()) ListenWhileEnabled(b->onClick, [this] { ProcessClick(); });
  if (Button* b = _shopButton.Get()) ListenWhileEnabled(b->onClick, [this] { ShopButtonHandler(); });
  if (Button* b = _galleryButton.Get()) ListenWhileEnabled(b->onClick, [this] { GalleryButtonHandler(); });
  if (Button* b = _settingsButton.Get()) ListenWhileEnabled(b->onClick, [this] { SettingsButtonHandler(); });
}

void MainScreen::ProcessClick() {
  // The level is already built behind the main screen.
  if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Game);
}

void MainScreen::SettingsButtonHandler() {
  if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Settings);
}

void MainScreen::ShopButtonHandler() { StartTask(EnterSceneTask(ApplicationManager::SHOP_SCENE, ScreenTypes::Shop)); }

void MainScreen::GalleryButtonHandler() {
  StartTask(EnterSceneTask(ApplicationManager::ROOMS_SCENE, ScreenTypes::Gallery));
}

// The name is taken by value because the task outlives the call that started it; a reference could
// dangle after the first wait.
Task MainScreen::EnterSceneTask(std::string sceneName, ScreenTypes screen) {
  // Showing the next screen hides this one and ends this task, so everything it needs is local.
  GUIManager* gui = GUIManager::Instance();
  if (gui) gui->SetTransaction(true);
  // Additive loading leaves the game scene in place until the new one is ready; only then is it
  // unloaded.
  co_await SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
  co_await SceneManager::UnloadSceneAsync(ApplicationManager::GAME_SCENE);
  SceneManager::SetActiveScene(sceneName);
  // Looked up again because the pointer from before the waits may no longer hold.
  gui = GUIManager::Instance();
  if (gui) {
    gui->ShowScreen(screen);
    // Ended after the switch, so the transaction spans the loading and the change of screen.
    gui->SetTransaction(false);
  }
}

}  // namespace sw
