#pragma once
#include "model/level_state.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace sw {

class Animator;
class Frame;
class ITargetCreator;
class RawImage;

/// The HUD's target-picture frame: the picture of the target for the current stage, swapped while
/// the frame is out of sight, and a next button a while after each stage change.
class GUILevelStateController : public Component {
 public:
  Ref<RawImage> _rawImage;
  Ref<GameObject> _nextButton;
  float _delayBeforeNextBtnAppear = 3.0f;
  /// Trigger "Out": the frame leaves, raises its OnDisappear while out of sight, and comes back.
  Ref<Animator> _frameAnimator;
  Ref<Frame> _frame;

  /// Shows picture state - 1 (Twist the form, Color with colours, Decoration finished); any other
  /// state, or a picture not made yet, leaves the picture as it is.
  void UpdateState(LevelState state);
  /// The index of the picture shown, or -1 before the first.
  int ShownPicture() const { return _shownPicture; }
  LevelState LastState() const { return _levelState; }

 protected:
  void OnEnable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  LevelState CurrentLevelState() const;
  Task NextButtonTask();

  Ref<ITargetCreator> _creater;
  LevelState _levelState = LevelState::None;
  int _shownPicture = -1;
};

}  // namespace sw
