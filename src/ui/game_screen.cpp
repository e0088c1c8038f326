#include "ui/game_screen.h"

#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/core/time.h"
#include "ui/level_label.h"

namespace sw {

void GameScreen::OnEnable() {
  const int current = Saves::CurrentLevel().Value();
  if (Button* home = _homeButton.Get()) home->gameObject()->SetActive(current > 0);
  if (Text* label = _levelLabel.Get()) label->SetText(LevelLabelText(current));
  if (Button* finish = _finishBtn.Get()) {
    ListenWhileEnabled(finish->onClick, [this] { FinishButtonHandler(); });
    finish->gameObject()->SetActive(false);
  }
  StartTask(FinishButtonTask());
}

void GameScreen::OnDisable() {
  // A finger held while the screen goes away never gets its release here.
  _isTouched = false;
}

Task GameScreen::FinishButtonTask() {
  // Frame durations summed in float fall a hair short (120 × 1/60 < 2): allow for it, so the
  // button shows in the frame the held time reaches the delay, not one frame later.
  constexpr float TOLERANCE = 1e-4f;
  _holdTime = 0;
  while (_holdTime + TOLERANCE < _delayBeforeFinishBtnAppear) {
    if (_isTouched) _holdTime += Time::deltaTime();
    if (_holdTime + TOLERANCE >= _delayBeforeFinishBtnAppear) break;
    co_await NextFrame();
  }
  if (Button* finish = _finishBtn.Get()) finish->gameObject()->SetActive(true);
  OnFinishButtonAppeared.Raise();
}

void GameScreen::FinishButtonHandler() { GameEvents::OnLevelFinished.Raise(); }

void GameScreen::OnPointerDown(PointerEventData& eventData) {
  OnTouchActivityChanged.Raise(eventData, true);
  _isTouched = true;
}

void GameScreen::OnPointerUp(PointerEventData& eventData) {
  OnTouchActivityChanged.Raise(eventData, false);
  _isTouched = false;
}

void GameScreen::OnDrag(PointerEventData& eventData) { OnDragged.Raise(eventData); }

}  // namespace sw
