// The analytics events as the game's sources raise them: every event's parameters in their order,
// the video counters, and the retention day rule on a clock of the test's own.
#include "analytics/game_analytics_controller.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "core/levels_manager.h"
#include "model/game_events.h"
#include "model/game_screen_events.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/services/services.h"
#include "platform/storage/log_capture.h"
#include "services/advertising_manager.h"
#include "support/game_statics.h"
#include "support/saves_fixture.h"
#include "ui/restart_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace sw;

namespace {

struct Sent {
  std::string name;
  std::optional<AnalyticsParams> params;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  os << s.name;
  if (!s.params) return os << " (no parameters)";
  for (const auto& [key, value] : *s.params) {
    os << " " << key << "=";
    std::visit([&os](const auto& v) { os << v; }, value);
  }
  return os;
}

class RecordingAnalytics : public IAnalytics {
 public:
  explicit RecordingAnalytics(std::vector<Sent>& sent) : sent_(sent) {}
  void SendEvent(std::string_view name, const AnalyticsParams* params) override {
    sent_.push_back({std::string(name), params ? std::optional<AnalyticsParams>(*params) : std::nullopt});
  }

 private:
  std::vector<Sent>& sent_;
};

Sent E(std::string name, AnalyticsParams params) { return {std::move(name), std::move(params)}; }
Sent E(std::string name) { return {std::move(name), std::nullopt}; }

DateTime Local(int year, int month, int day, int hour, int minute) {
  return *DateTime::FromCalendar(year, month, day, hour, minute, 0, DateTimeKind::Local);
}

class AnalyticsTest : public test::SavesTest {
 protected:
  static constexpr float DT = 0.1f;
  test::ScopedGameStatics statics;
  std::vector<Sent> sent;
  GameAnalyticsController* analytics = nullptr;
  GameController* game = nullptr;
  DateTime now = Local(2026, 3, 10, 9, 30);

  void SetUp() override {
    SavesTest::SetUp();
    Services::SetAnalytics(std::make_unique<RecordingAnalytics>(sent));
  }
  void TearDown() override {
    SavesTest::TearDown();
    Services::Reset();
  }
  /// The controller, and with a level the game controller with one level template, as the
  /// general and game scenes hold them. The level is built at the next frame.
  void Build(int levelIndex, bool withLevel = true) {
    BuildScope scope;
    analytics = GameObject::Create("GameAnalyticsController")->AddComponent<GameAnalyticsController>();
    analytics->_clock = [this] { return now; };
    if (!withLevel) return;
    LevelsManager::SelectedLevelIndex = levelIndex;
    auto* levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
    levels->_levels.push_back(Prefab{"Level", [](GameObject& root) { root.AddComponent<Level>(); }});
    game = GameObject::Create("GameController")->AddComponent<GameController>();
  }
  Level* CurrentLevel() const { return game ? game->CurrentLevel() : nullptr; }
  /// The first touch starts the level.
  void Touch() {
    PointerEventData e;
    GameScreenEvents::OnTouchActivityChanged.Raise(e, true);
    GameScreenEvents::OnTouchActivityChanged.Raise(e, false);
  }
  /// Plays the current stage for that long and finishes it.
  void PlayStage(int tenths) {
    Step(tenths, DT);
    GameEvents::OnLevelFinished.Raise();
  }
  /// Everything sent but the retention marker, which comes a second into any test that plays.
  std::vector<Sent> WithoutRetention() const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.name.rfind("Retentionsd_", 0) != 0) out.push_back(s);
    return out;
  }
};

}  // namespace

TEST_F(AnalyticsTest, TheLevelStartsAtTheFirstTouchWithItsOneBasedNumber) {
  Build(4);
  Step();
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_TRUE(sent.empty()) << "building the level is not starting it";
  Touch();
  Touch();
  EXPECT_EQ(sent, (std::vector<Sent>{E("Level_start", {{"level_num", 5}})})) << "once, at the first touch";
}

struct Claim {
  int from, to;
  bool stageTimes;
};

class AnalyticsClaim : public AnalyticsTest, public testing::WithParamInterface<Claim> {};

// The first level; the tenth (9 to 10) still with its stage times; the eleventh without.
INSTANTIATE_TEST_SUITE_P(Levels, AnalyticsClaim,
                         testing::Values(Claim{0, 1, true}, Claim{9, 10, true}, Claim{10, 11, false}));

TEST_P(AnalyticsClaim, AdvancingTheCurrentLevelSendsTheStageTimesUpToTheTenthAndThenTheFinish) {
  const Claim c = GetParam();
  Saves::CurrentLevel().SetValue(c.from);
  Build(c.from);
  Step();
  Touch();
  PlayStage(129);  // twist: 12.9 s
  PlayStage(302);  // colour: 30.2 s
  PlayStage(87);   // decoration: 8.7 s
  ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
  sent.clear();
  Saves::CurrentLevel().SetValue(c.to);  // the reward is claimed
  std::vector<Sent> expected;
  const std::string n = std::to_string(c.to);
  if (c.stageTimes)
    expected = {E("level_" + n + "_twist_time", {{"value", 12}}), E("level_" + n + "_color_time", {{"value", 30}}),
                E("level_" + n + "_decor_time", {{"value", 8}})};
  // Truncated after the sum: 51.8 s.
  expected.push_back(E("Level_finish", {{"level_num", c.to}, {"quality", 0.0f}, {"time", 51}}));
  EXPECT_EQ(sent, expected);
}

TEST_F(AnalyticsTest, ALevelReplayedWithoutAdvancingSendsNoFinish) {
  Saves::CurrentLevel().SetValue(3);
  Build(1);  // from the gallery: an earlier level
  Step();
  Touch();
  for (int stage = 0; stage < 3; ++stage) PlayStage(10);
  Saves::CurrentLevel().SetValue(3);  // claiming a replay leaves the level in sequence as it was
  EXPECT_EQ(WithoutRetention(), (std::vector<Sent>{E("Level_start", {{"level_num", 2}})}));
}

TEST_F(AnalyticsTest, TheCurrentLevelChangingWithNoLevelInPlaySendsNothingMadeUp) {
  test::LogCapture log;
  Build(0, /*withLevel=*/false);
  Saves::CurrentLevel().SetValue(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(log.Errors().size(), 1u) << "one line says why";
}

TEST_F(AnalyticsTest, ARestartNamesTheStageItLeaves) {
  Saves::CurrentLevel().SetValue(6);
  Build(6);
  Step();
  Touch();
  const char* stages[] = {"Twist", "Color", "Decoration", "Result"};
  for (const char* stage : stages) {
    sent.clear();
    RestartButton::OnBtnClicked.Raise();
    EXPECT_EQ(sent, (std::vector<Sent>{E("level_restart", {{"placement", std::string(stage)}, {"level_num", 7}})}));
    GameEvents::OnLevelFinished.Raise();
  }
}

TEST_F(AnalyticsTest, EverySkinThatBecomesOwnedIsNamedByCategoryAndId) {
  Saves::CurrentLevel().SetValue(2);
  Build(0, false);
  struct Case {
    ShopCategory category;
    const char* id;
    const char* type;
  };
  for (const Case c : {Case{ShopCategory::Spool, "spool_oak", "Spool_spool_oak"},
                       Case{ShopCategory::Thread, "thread_candy", "Thread_thread_candy"},
                       Case{ShopCategory::Brush, "brush_roller", "Brush_brush_roller"}}) {
    sent.clear();
    ShopItemSettings item;
    item._id = c.id;
    item._shopCategory = c.category;
    StoreController::OnItemBought.Raise(&item);
    EXPECT_EQ(
        sent,
        (std::vector<Sent>{
            E("skin_unlock", {{"placement", std::string("shop")}, {"type", std::string(c.type)}, {"level_num", 3}})}));
  }
}

TEST_F(AnalyticsTest, VideoAttemptsAndShowsCountInTheirPersistedCounters) {
  Saves::RewardedShowTryCount().SetValue(4);
  Saves::RewardedShowCount().SetValue(2);
  Build(0, false);
  AdvertisingManager::OnTryShowRewarded.Raise("Result");
  AdvertisingManager::OnShowRewarded.Raise("Result");
  AdvertisingManager::OnTryShowRewarded.Raise("Shop");
  EXPECT_EQ(sent, (std::vector<Sent>{E("Video_try_show", {{"count", 5}, {"placement", std::string("Result")}}),
                                     E("Video_show", {{"count", 3}, {"placement", std::string("Result")}}),
                                     E("Video_try_show", {{"count", 6}, {"placement", std::string("Shop")}})}));
  EXPECT_EQ(Saves::RewardedShowTryCount().Value(), 6);
  EXPECT_EQ(Saves::RewardedShowCount().Value(), 3);
  // The next run reads the counters back from the store.
  analytics->gameObject()->SetActive(false);
  Saves::ResetForTests();
  Saves::Install(store, paths);
  EXPECT_EQ(Saves::RewardedShowTryCount().Value(), 6);
  EXPECT_EQ(Saves::RewardedShowCount().Value(), 3);
}

TEST_F(AnalyticsTest, TheControllerHearsNothingWhileInactive) {
  Build(0, false);
  analytics->gameObject()->SetActive(false);
  AdvertisingManager::OnTryShowRewarded.Raise("Result");
  Saves::CurrentLevel().SetValue(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Saves::RewardedShowTryCount().Value(), 0) << "the counter counts what is sent";
}

TEST_F(AnalyticsTest, RetentionReportsEachCalendarDayAtMostOnceAtTheFirstStartOnOrAfterIt) {
  struct Start {
    DateTime clock;
    std::vector<Sent> sends;
  };
  const Start starts[] = {
      {Local(2026, 3, 10, 23, 59), {E("Retentionsd_0_day")}},  // the first run, late in the evening
      {Local(2026, 3, 10, 23, 59), {}},                        // the same day again
      {Local(2026, 3, 11, 0, 1), {E("Retentionsd_1_day")}},    // two minutes later is the next day
      {Local(2026, 3, 15, 8, 0), {E("Retentionsd_5_day")}},    // days without a start are skipped
      {Local(2026, 3, 13, 8, 0), {}},                          // the clock put back
      {Local(2026, 3, 15, 23, 0), {}},                         // the day reported already
      {Local(2026, 3, 16, 6, 0), {E("Retentionsd_6_day")}},
  };
  Build(0, false);
  for (const Start& s : starts) {
    SCOPED_TRACE(testing::Message() << "start at " << s.clock.Ticks());
    sent.clear();
    now = s.clock;
    analytics->gameObject()->SetActive(false);
    analytics->gameObject()->SetActive(true);
    Step(9, DT);
    EXPECT_TRUE(sent.empty()) << "not before a second has passed";
    Step(2, DT);
    EXPECT_EQ(sent, s.sends);
  }
  EXPECT_EQ(Saves::IsFirstRun().Value(), 0);
  EXPECT_EQ(Saves::LastRetantionDay().Value(), 6);
  EXPECT_EQ(Saves::FirstRunDate().Value(), Local(2026, 3, 10, 12, 0)) << "the first run's day, at noon";
}

TEST_F(AnalyticsTest, TheRetentionDayMarkerSurvivesARestart) {
  Build(0, false);
  Step(11, DT);
  ASSERT_EQ(sent, (std::vector<Sent>{E("Retentionsd_0_day")}));
  // The next run, a day later: the first run's date and the last day come back from the store.
  analytics->gameObject()->SetActive(false);
  Saves::ResetForTests();
  Saves::Install(store, paths);
  sent.clear();
  now = Local(2026, 3, 11, 18, 0);
  analytics->gameObject()->SetActive(true);
  Step(11, DT);
  EXPECT_EQ(sent, (std::vector<Sent>{E("Retentionsd_1_day")}));
}
