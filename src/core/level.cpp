/*
 * Carries one level through twisting, colouring and decorating to its result. The same finish
 * event ends each stage: it stores the stage's time, moves to the next state and announces it to
 * listeners. After decoration a task waits for the rating prompt if one is due, measures the
 * progress, and hands the result to the sinks and then to the result screen. Initialize must run
 * first, as it sets the opening state and the progress source.
 */
#include "core/level.h"

#include "core/game_controller.h"
#include "core/ingame_key.h"
#include "core/level_form.h"
#include "gui/gui_manager.h"
#include "model/game_events.h"
#include "model/game_screen_events.h"
#include "model/rate_us_events.h"
#include "model/saves/saves.h"
#include "platform/core/time.h"

namespace sw {

void Level::OnEnable() {
  ListenWhileEnabled(GameEvents::OnLevelFinished, [this] { GameEvents_OnLevelFinished(); });
  ListenWhileEnabled(GameScreenEvents::OnTouchActivityChanged,
                     [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  ListenWhileEnabled(RateUsScreenEvents::OnClosed, [this] { _isResultAvailable = true; });
}

void Level::Initialize(int leveIndex, bool withChestKey) {
  _levelIndex = leveIndex;
  // Taken before SetState, so listeners to the first state can already read the progress.
  if (GameController* gc = GameController::Instance()) _progressController = gc->_levelProgress;
  SetState(LevelState::Twist);
  // These entries decide which stages are timed: the finish handler only updates existing ones, so
  // None and Result get no time.
  _timeByStage[LevelState::Twist] = 0;
  _timeByStage[LevelState::Color] = 0;
  _timeByStage[LevelState::Decoration] = 0;
  if (IngameKey* key = GetComponentInChildren<IngameKey>()) {
    _key = key->SelfRef(key);
    key->gameObject()->SetActive(withChestKey);
  }
}

// Reads as 0 when there is no progress measure or it has been destroyed.
float Level::Progress() const {
  ILevelProgress* progress = _progressController.Get();
  return progress ? progress->Progress() : 0.0f;
}

std::optional<ProgressBreakdown> Level::Breakdown() const {
  ILevelProgress* progress = _progressController.Get();
  return progress ? std::optional<ProgressBreakdown>(progress->Breakdown()) : std::nullopt;
}

// Takes the progress from the breakdown itself, so the stars and the shown parts come from the
// same reading.
LevelResultInfo Level::BuildResult(const ProgressBreakdown& breakdown) const {
  LevelResultInfo info = BuildResult(breakdown.Progress());
  info._breakdown = breakdown;
  return info;
}

LevelResultInfo Level::BuildResult(float progress) const {
  LevelResultInfo info;
  info._progress = progress;
  // Without settings, or with an empty table, the result info keeps its default.
  if (_levelProgressSettings && !_levelProgressSettings->ResultProgressInfos().empty())
    info._resultProgressInfo = _levelProgressSettings->GetResultInfoByProgress(progress);
  info._stars = _resultStarsSettings ? _resultStarsSettings->GetStarsCount(progress) : 0;
  info._levelNumber = _levelIndex;
  return info;
}

void Level::SetState(LevelState state) {
  // Stored before the event is raised, so a listener that asks the level for its state gets the
  // new one.
  _currentLevelState = state;
  OnLevelStateChanged.Raise(state);
}

void Level::GameEvents_OnLevelFinished() {
  // Must come before the switch, which changes the state used as the key.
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
    // A finish event in these states changes no state; it only resets the stage clock.
    case LevelState::None:
    case LevelState::Result: break;
  }
  _currentStageTime = 0;
}

void Level::Update() {
  // Time counts from the first touch on, and only while the application has focus.
  if (_isActive && _isStarted) _currentStageTime += Time::deltaTime();
}

void Level::OnApplicationFocus(bool hasFocus) { _isActive = hasFocus; }

void Level::GameScreen_OnTouchActivityChanged(PointerEventData&, bool isTouched) {
  // Only the first touch starts the level, so OnLevelStarted is raised once.
  if (!isTouched || _isStarted) return;
  _isStarted = true;
  OnLevelStarted.Raise(this);
}

Task Level::FinishSequence() {
  // Left true when no prompt is due, so the wait below passes. It is cleared before the prompt
  // opens, so that a closing event cannot be overwritten.
  _isResultAvailable = true;
  if (RateUsScreenEvents::ShouldShow(Saves::IsRateUsShown().Value(), Saves::CurrentLevel().Value())) {
    // The prompt's closing (either button) lets the level go on to its result.
    _isResultAvailable = false;
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowScreen(ScreenTypes::RateUs);
  }
  co_await Until([this] { return _isResultAvailable; });
  // The progress is read once; the coil, the collection and the result screen all get this result.
  const std::optional<ProgressBreakdown> measured = Breakdown();
  // With nothing to measure, the level still ends, with progress 0 and no breakdown.
  _levelResultInfo = measured ? BuildResult(*measured) : BuildResult(0.0f);
  if (GameController* gc = GameController::Instance())
    for (const Ref<ILevelResultSink>& sink : gc->ResultSinks())
      if (ILevelResultSink* s = sink.Get()) s->OnLevelResult(*_levelResultInfo);
  if (GUIManager* gui = GUIManager::Instance())
    gui->ShowScreen(ScreenTypes::Result, std::make_shared<LevelResultInfo>(*_levelResultInfo));
}

}  // namespace sw
