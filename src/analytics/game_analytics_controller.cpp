/*
 * Listens to the game's static events and turns each into a named analytics event with its
 * parameters, which goes out through SendEvent to the analytics service. OnEnable makes the
 * subscriptions and starts the delayed retention check. The handlers read the level in play and
 * the saved values when the event fires, so a count or level number is the one held at that
 * moment. Level numbers are sent counting from 1, while the level index and the saved level count
 * from 0. The helpers at the top keep times and counters within their integer ranges.
 */
#include "analytics/game_analytics_controller.h"

#include "analytics/game_analytics.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "services/advertising_manager.h"
#include "ui/restart_button.h"

#include <cmath>
#include <limits>

namespace sw {

namespace {

using namespace GameAnalytics;

// Towards zero, as the dashboards count whole seconds; a time that cannot be one counts as 0.
std::int32_t Truncate(double seconds) {
  // NaN would pass both range checks below and reach the cast, where converting it to an integer
  // is undefined.
  if (!std::isfinite(seconds)) return 0;
  const double t = std::trunc(seconds);
  // The range is checked while the value is still a double, because casting one that does not fit
  // an int32 is undefined behaviour.
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

float StageTime(const Level& level, LevelState stage) {
  const auto& times = level.TimeByStage();
  const auto it = times.find(stage);
  // A stage with no entry counts as 0 seconds, so its event is still sent, with the value 0.
  return it == times.end() ? 0.0f : it->second;
}

Level* CurrentGameLevel() {
  GameController* gc = GameController::Instance();
  return gc ? gc->CurrentLevel() : nullptr;
}

// "Spool", "Thread", "Brush": the category as the events name it.
std::string_view CategoryEventName(ShopCategory c) {
  switch (c) {
    case ShopCategory::Spool: return "Spool";
    case ShopCategory::Thread: return "Thread";
    case ShopCategory::Brush: return "Brush";
    case ShopCategory::None: break;
  }
  return "None";
}

std::string Text(std::string_view s) { return std::string(s); }

// Adds one to a persisted counter and returns the new value; it stays at the counter's top.
std::int32_t Increment(PrefsInt& counter) {
  // Compares before adding, so the sum cannot pass MAX_COUNT: from MAX_COUNT - 1 it goes to
  // MAX_COUNT and then stays there.
  counter.SetValue(counter.Value() < MAX_COUNT ? counter.Value() + 1 : MAX_COUNT);
  return counter.Value();
}

}  // namespace

void GameAnalyticsController::SendEvent(std::string_view key, const AnalyticsParams* params) {
  Services::Analytics().SendEvent(key, params);
}

void GameAnalyticsController::OnEnable() {
  ListenWhileEnabled(Level::OnLevelStarted, [this](Level* level) { Level_OnLevelStarted(level); });
  ListenWhileEnabled(RestartButton::OnBtnClicked, [this] { OnBeforeRestart(); });
  // A change of the saved level is what counts as a finish; the handler does not compare it with
  // the former value.
  ListenWhileEnabled(Saves::CurrentLevel().OnValueChanged, [this](int value) { CurrentLevel_OnValueChanged(value); });
  ListenWhileEnabled(AdvertisingManager::OnTryShowRewarded,
                     [this](const std::string& placement) { AdvertisingManager_OnTryShowRewarded(placement); });
  ListenWhileEnabled(AdvertisingManager::OnShowRewarded,
                     [this](const std::string& placement) { AdvertisingManager_OnShowRewarded(placement); });
  ListenWhileEnabled(StoreController::OnItemBought,
                     [this](ShopItemSettings* item) { StoreController_OnItemBought(item); });
  // Starts again on each enable; a second check on the same day sends nothing, because
  // CheckRetention compares with the last day reported.
  StartTask(RetentionTask());
}

void GameAnalyticsController::OnApplicationPause(bool paused) {
  // What waits for the collector goes before the system may end the run in the background.
  if (paused) Services::Analytics().FlushSoon();
}

void GameAnalyticsController::Level_OnLevelStarted(Level* level) {
  if (!level) return;
  const AnalyticsParams params{{Text(Params::LEVEL_NUMBER), level->LevelIndex() + 1}};
  SendEvent(Keys::LEVEL_START, &params);
}

void GameAnalyticsController::OnBeforeRestart() {
  const Level* level = CurrentGameLevel();
  // With no level in play the restart is still sent, with the None state's name as its placement;
  // the number comes from the saves, so it needs no level.
  const LevelState state = level ? level->CurrentLevelState() : LevelState::None;
  const AnalyticsParams params{{Text(Params::PLACEMENT), Text(LevelStateName(state))},
                               {Text(Params::LEVEL_NUMBER), Saves::CurrentLevel().Value() + 1}};
  SendEvent(Keys::LEVEL_RESTART, &params);
}

void GameAnalyticsController::CurrentLevel_OnValueChanged(int currentLevel) {
  const Level* level = CurrentGameLevel();
  if (!level) {
    // The times and the quality are the level's; without one in play there is nothing true to send.
    Log::Error("Analytics: the current level became {} with no level in play; no finish sent", currentLevel);
    return;
  }
  // The new saved value is used without adding 1: when it goes from 0 to 1, level 1 was finished.
  // Level 10 therefore sends three stage times and a finish, level 11 the finish alone.
  if (currentLevel <= LAST_LEVEL_WITH_STAGE_TIMES) {
    const std::pair<std::string_view, LevelState> stages[] = {{Keys::LEVEL_TWIST_TIME, LevelState::Twist},
                                                              {Keys::LEVEL_COLOR_TIME, LevelState::Color},
                                                              {Keys::LEVEL_DECORATION_TIME, LevelState::Decoration}};
    for (const auto& [key, stage] : stages) {
      const AnalyticsParams params{{Text(Params::VALUE), Truncate(StageTime(*level, stage))}};
      SendEvent(FormatKey(key, currentLevel), &params);
    }
  }
  // Summed in double, then truncated once: 12.9 + 30.2 + 8.7 is 51.
  double total = 0;
  for (const auto& [stage, seconds] : level->TimeByStage()) total += seconds;
  // The total covers every stage in the map and need not equal the stage values sent above: 12.9,
  // 30.2 and 8.7 go out singly as 12, 30 and 8, which add up to 50, not 51.
  const AnalyticsParams params{{Text(Params::LEVEL_NUMBER), currentLevel},
                               {Text(Params::LEVEL_QUALITY), level->Progress()},
                               {Text(Params::LEVEL_TIME), Truncate(total)}};
  SendEvent(Keys::LEVEL_FINISH, &params);
}

void GameAnalyticsController::AdvertisingManager_OnTryShowRewarded(const std::string& placement) {
  // The counter is raised before the event is built, so the count includes this attempt: the first
  // one, from 0, sends 1.
  const std::int32_t count = Increment(Saves::RewardedShowTryCount());
  const AnalyticsParams params{{Text(Params::COUNT_TRY_SHOW_VIDEO), count}, {Text(Params::PLACEMENT), placement}};
  SendEvent(Keys::VIDEO_TRY_SHOW, &params);
}

void GameAnalyticsController::AdvertisingManager_OnShowRewarded(const std::string& placement) {
  const std::int32_t count = Increment(Saves::RewardedShowCount());
  const AnalyticsParams params{{Text(Params::COUNT_SHOW_VIDEO), count}, {Text(Params::PLACEMENT), placement}};
  SendEvent(Keys::VIDEO_SHOW, &params);
}

void GameAnalyticsController::StoreController_OnItemBought(ShopItemSettings* item) {
  if (!item) return;
  std::string type(CategoryEventName(item->GetShopCategory()));
  // Joins category and id with an underscore, so a brush with the id "7" becomes "Brush_7".
  type.append("_").append(item->Id());
  const AnalyticsParams params{{Text(Params::PLACEMENT), std::string("shop")},
                               {Text(Params::TYPE), std::move(type)},
                               {Text(Params::LEVEL_NUMBER), Saves::CurrentLevel().Value() + 1}};
  SendEvent(Keys::SKIN_UNLOCKED, &params);
}

Task GameAnalyticsController::RetentionTask() {
  co_await Seconds(RETENTION_CHECK_DELAY);
  CheckRetention();
}

DateTime GameAnalyticsController::Now() const {
  const DateTime now = _clock ? _clock() : DateTime::Now();
  // A UTC time is converted so that the date taken from it is the player's local calendar day.
  return now.Kind() == DateTimeKind::Utc ? now.ToLocalTime() : now;
}

void GameAnalyticsController::CheckRetention() {
  constexpr std::int64_t NOON = DateTime::TICKS_PER_SECOND * 3600 * 12;
  // Only the date matters, not the hour: a first run at 23:50 and a check at 00:10 the next
  // morning are one day apart, though 20 minutes passed.
  const DateTime todayNoon(Now().Date().Ticks() + NOON, DateTimeKind::Local);
  if (Saves::IsFirstRun().Value() >= 1) {
    // The first run sets the base date and day 0 before clearing its flag, since later checks take
    // the other branch and rely on both.
    Saves::FirstRunDate().SetValue(todayNoon);
    Saves::LastRetantionDay().SetValue(0);
    Saves::IsFirstRun().SetValue(0);
    SendEvent(FormatKey(Keys::RETENTION, 0), nullptr);
    return;
  }
  DateTime first = Saves::FirstRunDate().Value();
  if (first.Kind() == DateTimeKind::Utc) first = first.ToLocalTime();
  // Both at noon in wall-clock time, so the whole days between them are the calendar days since
  // the first run.
  const std::int64_t days = (todayNoon - first).count() / DateTime::TICKS_PER_DAY;
  // Stops a repeat on the same day, and also a negative count when the clock was set back before
  // the first run. Missed days are not filled in: after day 1, a check on day 4 sends only day 4.
  if (days <= Saves::LastRetantionDay().Value()) return;
  // Capped while still 64-bit, before the narrowing to int below.
  const std::int64_t reported = days < MAX_COUNT ? days : MAX_COUNT;
  Saves::LastRetantionDay().SetValue(static_cast<int>(reported));
  SendEvent(FormatKey(Keys::RETENTION, reported), nullptr);
}

}  // namespace sw
