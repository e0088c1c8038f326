#pragma once
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"

namespace sw {

/// The spine of a run: brings up the game scene on top of "General", shows the main or the game
/// screen behind the transition cover, and rebuilds the game scene on a restart or a picked level.
class ApplicationManager : public SceneSingleton<ApplicationManager> {
 public:
  static constexpr const char* GAME_SCENE = "GameScene";
  static constexpr const char* GENERAL_SCENE = "General";
  static constexpr const char* ROOMS_SCENE = "Rooms";
  static constexpr const char* SHOP_SCENE = "ShopScene";
  static constexpr int TARGET_FRAME_RATE = 60;

  void StartGame(bool instant);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Task StartRoutine();
  Task GameStartTask(bool instant);
  Task RestartTask();
  void GameEvents_OnGameRestarted();
  void GameEvents_OnLevelSelected(int level);

  Subscription _restartedSub = 0;
  Subscription _selectedSub = 0;
};

}  // namespace sw
