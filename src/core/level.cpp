#include "core/level.h"

#include "core/ingame_key.h"
#include "core/level_form.h"
#include "model/game_events.h"
#include "model/game_screen_events.h"
#include "platform/core/time.h"

namespace sw {

void Level::OnEnable() {
  ListenWhileEnabled(GameEvents::OnLevelFinished, [this] { GameEvents_OnLevelFinished(); });
  ListenWhileEnabled(GameScreenEvents::OnTouchActivityChanged,
                     [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
}

void Level::Initialize(int leveIndex, bool withChestKey) {
  _levelIndex = leveIndex;
  SetState(LevelState::Twist);
  _timeByStage[LevelState::Twist] = 0;
  _timeByStage[LevelState::Color] = 0;
  _timeByStage[LevelState::Decoration] = 0;
  if (IngameKey* key = GetComponentInChildren<IngameKey>()) {
    _key = key->SelfRef(key);
    key->gameObject()->SetActive(withChestKey);
  }
}

float Level::Progress() const { return 0.0f; }

void Level::SetState(LevelState state) {
  _currentLevelState = state;
  OnLevelStateChanged.Raise(state);
}

void Level::GameEvents_OnLevelFinished() {
  if (auto it = _timeByStage.find(_currentLevelState); it != _timeByStage.end()) it->second = _currentStageTime;
  switch (_currentLevelState) {
    case LevelState::Twist:
      // An uncollected key vanishes with the twist stage.
      if (IngameKey* key = _key.Get()) key->gameObject()->SetActive(false);
      SetState(LevelState::Color);
      break;
    case LevelState::Color:
      if (LevelForm* form = _levelForm.Get()) form->gameObject()->SetActive(false);
      SetState(LevelState::Decoration);
      break;
    case LevelState::Decoration:
      SetState(LevelState::Result);
      StartTask(FinishSequence());
      break;
    case LevelState::None:
    case LevelState::Result: break;
  }
  _currentStageTime = 0;
}

void Level::Update() {
  if (_isActive && _isStarted) _currentStageTime += Time::deltaTime();
}

void Level::OnApplicationFocus(bool hasFocus) { _isActive = hasFocus; }

void Level::GameScreen_OnTouchActivityChanged(PointerEventData&, bool isTouched) {
  if (!isTouched || _isStarted) return;
  _isStarted = true;
  OnLevelStarted.Raise(this);
}

Task Level::FinishSequence() {
  _isResultAvailable = true;
  // The rate-us prompt, the scoring, the spool's storage and the result screen join here as
  // those pieces land; until then the level rests in its result state.
  co_await Until([this] { return _isResultAvailable; });
}

}  // namespace sw
