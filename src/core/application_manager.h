#pragma once
#include "model/scene_names.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"

#include <optional>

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

  /// For QA runs: the level number the run starts on, straight into play as a level picked in the
  /// gallery would, leaving the stored progress as it is. None: the stored progress decides.
  static inline std::optional<int> StartLevelOverride;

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
