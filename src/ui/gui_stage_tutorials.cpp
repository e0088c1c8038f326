/*
 * Runs two stage hints that share one pattern: a level state change sets _isActive and cancels any
 * pending wait, then a delayed task shows the hint. The colour hint is one object driven by
 * touches; the decoration hint is picked from the decal items and driven by decorations being
 * taken and placed. In both, _showTask holds the one pending wait, and a new wait is started only
 * after the old one is stopped, so a stale delay cannot bring a hint back.
 */
#include "ui/gui_stage_tutorials.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "model/game_screen_events.h"
#include "model/saves/saves.h"
#include "stages/decoration.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"

#include <algorithm>

namespace sw {

namespace {

// Falls back to None while there is no controller or no level, a state that activates neither
// hint.
LevelState CurrentState() {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  return level ? level->CurrentLevelState() : LevelState::None;
}

// The saved level counts from zero, so the first level is 0.
bool OnFirstLevel() { return Saves::CurrentLevel().Value() <= 0; }

}  // namespace

// ---- colour hint ----

void GUIRecolorTutorial::OnEnable() {
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  ListenWhileEnabled(GameScreenEvents::OnTouchActivityChanged,
                     [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  // The stage may have begun before this component was enabled, so the present state goes through
  // the same handler as a change would.
  Level_OnLevelStateChanged(CurrentState());
}

void GUIRecolorTutorial::OnDisable() {
  // Tasks end with the component; the handle must not outlive them.
  _showTask = {};
  _isActive = false;
  SetHint(false);
}

bool GUIRecolorTutorial::IsShown() const {
  GameObject* hint = _recolorTutorial.Get();
  return hint && hint->activeInHierarchy();
}

void GUIRecolorTutorial::SetHint(bool visible) {
  if (GameObject* hint = _recolorTutorial.Get()) hint->SetActive(visible);
}

void GUIRecolorTutorial::StopShowTask() {
  if (_showTask) StopTask(_showTask);
  // An emptied handle means that nothing is pending, which is what the test above relies on.
  _showTask = {};
}

void GUIRecolorTutorial::StartShowTask(float delay) {
  StopShowTask();
  _showTask = StartTask(ShowTask(delay));
}

Task GUIRecolorTutorial::ShowTask(float delay) {
  co_await Seconds(delay);
  SetHint(true);
  // The wait is over, so the task drops its own handle and a later StopShowTask finds nothing to
  // stop.
  _showTask = {};
}

void GUIRecolorTutorial::Level_OnLevelStateChanged(LevelState state) {
  StopShowTask();
  _isActive = state == LevelState::Color;
  SetHint(_isActive);
  // On the first level the hint set above stays on. On later levels it is taken back within the
  // same call and returns after _startDelayBeforeShow.
  if (_isActive && !OnFirstLevel()) {
    SetHint(false);
    StartShowTask(_startDelayBeforeShow);
  }
}

void GUIRecolorTutorial::GameScreen_OnTouchActivityChanged(PointerEventData&, bool touched) {
  if (!_isActive) return;
  // Both directions cancel the wait: a touch must not have the hint pop up under the finger, and a
  // release starts the full delay afresh.
  StopShowTask();
  if (touched)
    SetHint(false);
  else
    StartShowTask(_delayBeforeShow);
}

// ---- decoration hint ----

void GUIDecorationTutorial::OnEnable() {
  StopShowTask();
  // Taking a decoration also cancels the pending wait, or the hint could appear while the piece is
  // being carried.
  ListenWhileEnabled(Decoration::OnDecorationTaken, [this](Decoration*) {
    StopShowTask();
    TurnAllHintsOff();
  });
  ListenWhileEnabled(Decoration::OnDecorationPlaced, [this](Decoration*) {
    // A placement reported outside the decoration stage must not start a wait.
    if (!_isActive) return;
    StartShowTask(_delayBeforeShow);
  });
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  TurnAllHintsOff();
  // Switched on during the stage (the screen shown again): the hint comes back as at its start.
  if (CurrentState() == LevelState::Decoration) Level_OnLevelStateChanged(LevelState::Decoration);
}

void GUIDecorationTutorial::OnDisable() {
  _showTask = {};
  _isActive = false;
  TurnAllHintsOff();
}

void GUIDecorationTutorial::StopShowTask() {
  if (_showTask) StopTask(_showTask);
  _showTask = {};
}

void GUIDecorationTutorial::StartShowTask(float delay) {
  StopShowTask();
  _showTask = StartTask(ShowTask(delay));
}

Task GUIDecorationTutorial::ShowTask(float delay) {
  co_await Seconds(delay);
  _showTask = {};
  ShowHint();
}

void GUIDecorationTutorial::Level_OnLevelStateChanged(LevelState state) {
  StopShowTask();
  _isActive = state == LevelState::Decoration;
  // The hints go off on any state change, so one left from the decoration stage does not linger
  // into the next.
  TurnAllHintsOff();
  if (_isActive) StartShowTask(OnFirstLevel() ? FIRST_LEVEL_DELAY : _startDelayBeforeShow);
}

int GUIDecorationTutorial::MiddleOf(int visibleCount) {
  if (visibleCount <= 0) return -1;
  // For 5 items half is 3 and the index 2; for 4 items half is 2 and the index 1; a single item
  // gives index 0.
  const int half = (visibleCount + 1) / 2;  // ceil(n / 2)
  return std::clamp(half - 1, 0, visibleCount - 1);
}

void GUIDecorationTutorial::TurnAllHintsOff() const {
  GUIDecalsController* decals = _decalsController.Get();
  if (!decals) return;
  // The middle shifts as items leave the list, so the hint is cleared on all items instead of
  // tracking the last one lit.
  for (GUIDecalItem* item : decals->GuiDecalItems())
    if (GameObject* hint = item->TutorialObject()) hint->SetActive(false);
}

void GUIDecorationTutorial::ShowHint() const {
  TurnAllHintsOff();
  GUIDecalsController* decals = _decalsController.Get();
  if (!decals) return;
  // MiddleOf counts among the visible items, so they are gathered first. If items 0, 2 and 3 are
  // visible, it returns 1, which is item 2 of the full list.
  std::vector<GUIDecalItem*> visible;
  for (GUIDecalItem* item : decals->GuiDecalItems())
    if (item->gameObject()->activeInHierarchy()) visible.push_back(item);
  const int at = MiddleOf(static_cast<int>(visible.size()));
  if (at < 0) return;
  if (GameObject* hint = visible[static_cast<std::size_t>(at)]->TutorialObject()) hint->SetActive(true);
}

// Finds the hint by looking at the objects themselves, so nothing has to be kept in step. The
// index is into the full list, and a lit hint under a hidden parent does not count.
int GUIDecorationTutorial::ShownItem() const {
  GUIDecalsController* decals = _decalsController.Get();
  if (!decals) return -1;
  const std::vector<GUIDecalItem*>& items = decals->GuiDecalItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (GameObject* hint = items[i]->TutorialObject(); hint && hint->activeInHierarchy()) return static_cast<int>(i);
  return -1;
}

}  // namespace sw
