#pragma once
#include "core/ilevel_part.h"
#include "model/saves/prefs_range.h"
#include "platform/core/scene_singleton.h"

#include <vector>

namespace sw {

class Camera;
class Coil;
class Level;
class ThreadController;

/// Builds the level when the game scene starts and decides whether it carries a chest key.
class GameController : public SceneSingleton<GameController> {
 public:
  static constexpr int MAX_CHEST_KEYS = ::sw::MAX_CHEST_KEYS;

  Ref<Coil> _coil;
  Ref<ThreadController> _threadController;
  Ref<Camera> _gameCamera;
  /// Initialised in this order when the level is built (the coil before the thread guide, whose
  /// borders are measured on the coil's rings), deinitialised in the same order.
  std::vector<Ref<ILevelPart>> _levelParts;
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
