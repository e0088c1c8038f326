#pragma once
#include "model/level_state.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

class Decoration;
class GUIDecalsController;

/// The colour stage's hint: visible from the start of the stage on the first level, after a
/// delay on later ones; hidden while a finger is down, back a while after it lifts.
class GUIRecolorTutorial : public Component {
 public:
  Ref<GameObject> _recolorTutorial;
  /// Seconds after a finger lifts until the hint returns.
  float _delayBeforeShow = 2.5f;
  /// Seconds after the stage begins until the hint first shows (levels after the first).
  float _startDelayBeforeShow = 1.5f;

  bool IsShown() const;
  bool IsActive() const { return _isActive; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  void GameScreen_OnTouchActivityChanged(PointerEventData& data, bool touched);
  void SetHint(bool visible);
  void StartShowTask(float delay);
  void StopShowTask();
  Task ShowTask(float delay);

  TaskHandle _showTask;
  bool _isActive = false;
};

/// The decoration stage's hint: points at the middle one of the decal items still showing, at
/// the stage's start (almost at once on the first level) and a while after each placing.
class GUIDecorationTutorial : public Component {
 public:
  /// Seconds after the first level's stage begins until the hint shows.
  static constexpr float FIRST_LEVEL_DELAY = 0.1f;

  Ref<GUIDecalsController> _decalsController;
  /// Seconds after a decoration was placed until the hint returns.
  float _delayBeforeShow = 2.5f;
  /// Seconds after the stage begins until the hint first shows (levels after the first).
  float _startDelayBeforeShow = 1.5f;

  /// The index (among all decal items) of the item whose hint shows, or -1.
  int ShownItem() const;
  /// The item the hint goes to among n visible ones: the middle one, the left of two middles.
  static int MiddleOf(int visibleCount);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  void TurnAllHintsOff() const;
  void ShowHint() const;
  void StartShowTask(float delay);
  void StopShowTask();
  Task ShowTask(float delay);

  TaskHandle _showTask;
  bool _isActive = false;
};

}  // namespace sw
