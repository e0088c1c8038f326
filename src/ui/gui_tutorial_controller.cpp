/*
 * Shows a hint at once on enabling, hides it during a touch and brings it back after a delay.
 * Touch events start and stop the single wait held in _showTask, and the finish button's
 * appearance clears _isTutorialAvailable, which blocks further waits until the component is
 * enabled again.
 */
#include "ui/gui_tutorial_controller.h"

#include "ui/game_screen.h"

namespace sw {

void GUITutorialController::OnEnable() {
  ListenWhileEnabled(GameScreen::OnTouchActivityChanged,
                     [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  ListenWhileEnabled(GameScreen::OnFinishButtonAppeared, [this] { GameScreen_OnFinishButtonAppeared(); });
  _isTutorialAvailable = true;
  SetHint(true);
}

void GUITutorialController::OnDisable() { _showTask = {}; }

void GUITutorialController::SetHint(bool visible) {
  if (GameObject* hint = _tutorialObject.Get()) hint->SetActive(visible);
}

void GUITutorialController::StopShowTask() {
  if (_showTask) StopTask(_showTask);
}

void GUITutorialController::GameScreen_OnTouchActivityChanged(PointerEventData&, bool isTouched) {
  // After the finish button has appeared, a release takes this branch too, so it cannot start a
  // new wait.
  if (isTouched || !_isTutorialAvailable) {
    StopShowTask();
    SetHint(false);
    return;
  }
  StopShowTask();
  _showTask = StartTask(ShowTask());
}

void GUITutorialController::GameScreen_OnFinishButtonAppeared() {
  _isTutorialAvailable = false;
  // A wait already running would not look at the flag and would still show the hint.
  StopShowTask();
  SetHint(false);
}

Task GUITutorialController::ShowTask() {
  co_await Seconds(_delayBeforeShow);
  SetHint(true);
  _showTask = {};
}

}  // namespace sw
