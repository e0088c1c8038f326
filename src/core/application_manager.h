#pragma once
#include "model/scene_names.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"

namespace sw {

/// The spine of a run: brings up the game scene on top of "General", shows the main or the game
/// screen behind the transition cover, and rebuilds the game scene on a restart or a picked level.
class ApplicationManager : public SceneSingleton<ApplicationManager> {
 public:
  static constexpr const char* GAME_SCENE = SceneNames::GAME;
  static constexpr const char* GENERAL_SCENE = SceneNames::GENERAL;
  static constexpr const char* ROOMS_SCENE = SceneNames::ROOMS;
  static constexpr const char* SHOP_SCENE = SceneNames::SHOP;
  static constexpr int TARGET_FRAME_RATE = 60;

  void StartGame(bool instant);

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  Task StartRoutine();
  Task GameStartTask(bool instant);
  Task RestartTask();
  void GameEvents_OnGameRestarted();
  void GameEvents_OnLevelSelected(int level);
};

}  // namespace sw
