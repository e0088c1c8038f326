#pragma once
#include "platform/core/scene_singleton.h"

namespace sw {

class Camera;
class Coil;
class Level;
class ThreadController;

/// Builds the level when the game scene starts and decides whether it carries a chest key.
class GameController : public SceneSingleton<GameController> {
 public:
  static constexpr int MAX_CHEST_KEYS = 3;

  Ref<Coil> _coil;
  Ref<ThreadController> _threadController;
  Ref<Camera> _gameCamera;
  int _chestKeyGenerationInterval = 1;

  void CreateGame();
  /// Whether the level about to be built carries a key.
  bool WithChestKey(int levelIndex) const;

  Level* CurrentLevel() const { return _currentLevel.Get(); }
  Coil* GetCoil() const { return _coil.Get(); }
  ThreadController* GetThreadController() const { return _threadController.Get(); }
  Camera* GameCamera() const { return _gameCamera.Get(); }

 protected:
  void Start() override { CreateGame(); }
  void OnDisable() override;

 private:
  Ref<Level> _currentLevel;
};

}  // namespace sw
