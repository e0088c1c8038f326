// Analytics in the real game: a level played to its claim writes its events with their parameters,
// in order, to the data directory's log and the report; the counters and the retention marker
// carry over to the next run; attribution starts with each run.
#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/services/event_log_analytics.h"
#include "services/advertising_manager.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace sw;
using nlohmann::json;

namespace {

class AnalyticsRun : public test::GameTest {
 protected:
  std::vector<json> LogLines() const {
    std::ifstream in(dataDir / EventLogAnalytics::FILE_NAME);
    std::vector<json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }
  /// The events of the game in the log, in order, without the retention marker.
  std::vector<std::string> LevelEventNames() const {
    std::vector<std::string> names;
    for (const json& l : LogLines())
      if (l["kind"] == "event" && l["name"].get<std::string>().rfind("Retentionsd_", 0) != 0)
        names.push_back(l["name"]);
    return names;
  }
  const json* Find(const std::vector<json>& lines, const std::string& name) const {
    for (const json& l : lines)
      if (l["name"] == name) return &l;
    return nullptr;
  }
};

}  // namespace

TEST_F(AnalyticsRun, ALevelPlayedToItsClaimWritesItsEventsInOrderAndTheReportShowsThem) {
  persistentPrefs = true;
  Boot();
  ASSERT_NE(CurrentLevel(), nullptr);
  Down({540, 1000});
  Frames(30);
  Up({540, 1000});
  // Each stage ends as its own finish would end it; the claim then advances the level in sequence.
  for (int stage = 0; stage < 3; ++stage) {
    Frames(60);
    GameEvents::OnLevelFinished.Raise();
  }
  Frames(70);  // past the retention check's second
  Saves::CurrentLevel().SetValue(1);
  Frames(1);

  EXPECT_EQ(LevelEventNames(), (std::vector<std::string>{"Level_start", "level_1_twist_time", "level_1_color_time",
                                                         "level_1_decor_time", "Level_finish"}));
  const std::vector<json> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["kind"], "attribution") << "attribution starts with the run";
  const json* start = Find(lines, "Level_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["params"], json({{"level_num", 1}}));
  const json* twist = Find(lines, "level_1_twist_time");
  ASSERT_NE(twist, nullptr);
  EXPECT_GE((*twist)["params"]["value"].get<int>(), 0);
  const json* finish = Find(lines, "Level_finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ((*finish)["params"]["level_num"], 1);
  EXPECT_GE((*finish)["params"]["quality"].get<double>(), 0.0);
  EXPECT_LE((*finish)["params"]["quality"].get<double>(), 1.0);
  EXPECT_GE((*finish)["params"]["time"].get<int>(), 3) << "three stages of a second and more";
  ASSERT_NE(Find(lines, "Retentionsd_0_day"), nullptr) << "the first run";

  const json report = session->Report()["analytics"];
  EXPECT_EQ(report["events"]["Level_start"], 1);
  EXPECT_EQ(report["events"]["Level_finish"], 1);
  EXPECT_EQ(report["events"]["Retentionsd_0_day"], 1);
  EXPECT_EQ(report["last"]["name"], "Level_finish");
  EXPECT_EQ(report["last"]["params"], (*finish)["params"]);
  EXPECT_EQ(report["attributionStarts"], 1);
  EXPECT_EQ(report["file"], EventLogAnalytics::FILE_NAME);
  EXPECT_EQ(report["linesWritten"], lines.size());
  EXPECT_EQ(report["collector"], nullptr) << "nothing is sent anywhere unless configured";

  // The scripting guide lists every key of the section.
  std::ifstream guide(SPOOLWRIGHT_SOURCE_DIR "/docs/SCRIPTING.md");
  const std::string text((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
  for (const auto& [key, value] : report.items())
    EXPECT_NE(text.find("`analytics." + key + "`"), std::string::npos) << key;
}

TEST_F(AnalyticsRun, TheVideoCountersAndTheRetentionMarkerCarryOverToTheNextRun) {
  persistentPrefs = true;
  Boot();
  AdvertisingManager::OnTryShowRewarded.Raise("Result");
  AdvertisingManager::OnShowRewarded.Raise("Result");
  Frames(70);
  EndRun();
  Boot();
  AdvertisingManager::OnTryShowRewarded.Raise("Shop");
  Frames(70);
  std::vector<json> tries;
  int retention = 0, attribution = 0;
  for (const json& l : LogLines()) {
    if (l["name"] == "Video_try_show") tries.push_back(l["params"]);
    retention += l["name"].get<std::string>().rfind("Retentionsd_", 0) == 0;
    attribution += l["kind"] == "attribution";
  }
  EXPECT_EQ(tries, (std::vector<json>{json{{"count", 1}, {"placement", "Result"}},
                                      json{{"count", 2}, {"placement", "Shop"}}}));
  EXPECT_EQ(retention, 1) << "the same day again reports nothing";
  EXPECT_EQ(attribution, 2) << "one start per run";
  EXPECT_EQ(session->Report()["prefs"]["REWARDED_SHOW_TRY_KEY"], 2);
  EXPECT_EQ(session->Report()["prefs"]["REWARDED_SHOW_KEY"], 1);
}
