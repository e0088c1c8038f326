#pragma once
#include "core/ilevel_part.h"
#include "core/ilevel_progress.h"
#include "core/ilevel_result_sink.h"
#include "core/itarget_creator.h"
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
  /// The coil's progress measure, handed to the level it builds.
  Ref<ILevelProgress> _levelProgress;
  /// Makes the target pictures once the level is built.
  Ref<ITargetCreator> _targetCoilCreater;
  /// Where the finished level's result goes, in this order.
  std::vector<Ref<ILevelResultSink>> _resultSinks;
  int _chestKeyGenerationInterval = 1;

  void CreateGame();
  /// Whether the level about to be built carries a key.
  bool WithChestKey(int levelIndex) const;

  Level* CurrentLevel() const { return _currentLevel.Get(); }
  Coil* GetCoil() const { return _coil.Get(); }
  ThreadController* GetThreadController() const { return _threadController.Get(); }
  Camera* GameCamera() const { return _gameCamera.Get(); }
  ITargetCreator* TargetCoilCreater() const { return _targetCoilCreater.Get(); }
  ILevelProgress* LevelProgress() const { return _levelProgress.Get(); }
  const std::vector<Ref<ILevelResultSink>>& ResultSinks() const { return _resultSinks; }

 protected:
  void Start() override { CreateGame(); }
  void OnDisable() override;

 private:
  Ref<Level> _currentLevel;
};

}  // namespace sw
