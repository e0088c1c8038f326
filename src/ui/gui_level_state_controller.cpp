/*
 * Shows the target picture that belongs to the level state and brings up the next button a delay
 * after each change. A change to Color or Decoration sends the frame out, and the picture is
 * swapped when the frame reports that it has disappeared.
 */
#include "ui/gui_level_state_controller.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "core/utils/frame.h"
#include "platform/anim/animator.h"
#include "platform/ui/graphic.h"
#include "scoring/target_coil_creater.h"

namespace sw {

LevelState GUILevelStateController::CurrentLevelState() const {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  return level ? level->CurrentLevelState() : LevelState::None;
}

void GUILevelStateController::UpdateState(LevelState state) {
  ITargetCreator* creater = _creater.Get();
  // Pictures start at state value 1: value 1 takes picture 0, while value 0 gives -1 and, like a
  // state past the last picture, leaves the shown one in place.
  const int i = static_cast<int>(state) - 1;
  if (!creater || i < 0 || i >= static_cast<int>(creater->Targets().size())) return;
  if (RawImage* image = _rawImage.Get()) image->texture = creater->Targets()[static_cast<std::size_t>(i)];
  _shownPicture = i;
}

void GUILevelStateController::OnEnable() {
  GameController* gc = GameController::Instance();
  _creater = gc ? gc->_targetCoilCreater : Ref<ITargetCreator>();
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  // The pictures may have been finished before this was enabled, with OnReady already raised, so
  // readiness is also asked for directly.
  if (ITargetCreator* creater = _creater.Get(); creater && creater->IsReady()) UpdateState(CurrentLevelState());
  if (Frame* frame = _frame.Get()) ListenWhileEnabled(frame->OnDisappear, [this] { UpdateState(_levelState); });
  ListenWhileEnabled(TargetCoilCreater::OnReady,
                     [this](const std::vector<std::shared_ptr<Texture2D>>&) { UpdateState(CurrentLevelState()); });
}

void GUILevelStateController::Level_OnLevelStateChanged(LevelState state) {
  // Remembered for the frame's OnDisappear, which carries no state of its own.
  _levelState = state;
  if (GameObject* next = _nextButton.Get()) next->SetActive(false);
  if (state == LevelState::Color || state == LevelState::Decoration)
    if (Animator* a = _frameAnimator.Get()) a->SetTrigger("Out");
  StartTask(NextButtonTask());
}

Task GUILevelStateController::NextButtonTask() {
  co_await Seconds(_delayBeforeNextBtnAppear);
  if (GameObject* next = _nextButton.Get()) next->SetActive(true);
}

}  // namespace sw
