// The player bot in the real game: it plays every shipped level through to a result worth three
// stars, a worse or a winding-only player scores clearly lower, and its script steps say what
// they want.
#include "boot/autoplay.h"
#include "boot/script_runner.h"
#include "core/levels_manager.h"
#include "support/game_harness.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace sw;
using nlohmann::json;

namespace {

class AutoplayTest : public test::GameTest {
 protected:
  /// A small screen: the bot watches the same rings at any size, and frames cost less.
  void BootLevel(int level) {
    configure = [level](SessionOptions& o) { o.startLevel = level; };
    Boot({}, 270, 480);
  }
  /// Plays the script and returns the level's result in the report (null when none was built).
  json Play(const json& script) {
    ScriptRunner runner(*session, DT);
    ScriptResult r = runner.Run(script);
    EXPECT_TRUE(r.ok) << r.error;
    return session->Report()["result"];
  }
  static int LevelCount() {
    LevelsManager* levels = LevelsManager::Instance();
    return levels ? static_cast<int>(levels->Levels().size()) : 0;
  }
};

// Every shipped level, split in eight groups that run side by side.
constexpr int GROUPS = 8;
class EveryLevel : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, TheFullSkillBotScoresAtLeastNineTenthsAndThreeStars) {
  BootLevel(0);
  const int count = LevelCount();
  ASSERT_GE(count, 30);
  for (int level = GetParam(); level < count; level += GROUPS) {
    SCOPED_TRACE("level number " + std::to_string(level));
    if (level != 0) {
      EndRun();
      BootLevel(level);
    }
    const json result = Play(json::parse(R"([{"autoplay": "all"}])"));
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["levelNumber"], level);
    const json progress = session->Report()["progress"];
    EXPECT_GT(progress["size"].get<float>(), 0.7f) << "wound close to the target";
    EXPECT_GT(progress["color"].get<float>(), 0.9f) << "painted in the target's colours";
    if (!session->Report()["decorKinds"].empty()) {
      EXPECT_GT(progress["decor"].get<float>(), 0.9f) << "every decoration on its place";
    }
    EXPECT_GE(result["progress"].get<float>(), 0.9f);
    EXPECT_EQ(result["stars"], 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, EveryLevel, ::testing::Range(0, GROUPS));

// Levels of one colour and of two colours without decorations, and of five colours with them.
class WorsePlayers : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorsePlayers, ALowSkillAndAWindingOnlyBotScoreClearlyLower) {
  auto progressOf = [this](const char* script) {
    BootLevel(GetParam());
    const json result = Play(json::parse(script));
    EndRun();
    return result.is_object() ? result["progress"].get<float>() : -1.0f;
  };
  const float full = progressOf(R"([{"autoplay": "all"}])");
  const float sloppy = progressOf(R"([{"autoplaySkill": 0.2}, {"autoplay": "all"}])");
  // Winds as well as the full bot, then leaves the colour and decoration stages untouched.
  const float windOnly = progressOf(
      R"([{"autoplay": "Twist"}, {"click": "FinishButton"}, {"frames": 2}, {"click": "FinishButton"}, {"frames": 30}])");
  ASSERT_GE(full, 0.75f);
  EXPECT_GE(sloppy, 0.0f);
  EXPECT_LT(sloppy, full - 0.1f) << "sloppy " << sloppy << ", full " << full;
  EXPECT_GE(windOnly, 0.0f);
  EXPECT_LT(windOnly, full - 0.05f) << "wind only " << windOnly << ", full " << full;
}

INSTANTIATE_TEST_SUITE_P(Levels, WorsePlayers, ::testing::Values(0, 10, 30));

TEST_F(AutoplayTest, OneStageAtATimeLeavesEachThroughTheFinishButton) {
  BootLevel(13);
  ScriptRunner runner(*session, DT);
  ASSERT_TRUE(runner.Run(json::parse(R"([{"autoplay": "Twist"}])")).ok);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  EXPECT_GT(session->Report()["progress"]["size"].get<float>(), 0.8f) << "wound close to the target";
  // A stage the level is not in is refused, and nothing is played.
  ScriptResult wrong = runner.Run(json::parse(R"([{"autoplay": "Twist"}])"));
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.error.find("the level is in Color"), std::string::npos) << wrong.error;
  ASSERT_TRUE(runner.Run(json::parse(R"([{"autoplay": "Color"}])")).ok);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
  EXPECT_GT(session->Report()["progress"]["color"].get<float>(), 0.9f) << "painted in the target's colours";
  ASSERT_TRUE(runner.Run(json::parse(R"([{"autoplay": "Decoration"}])")).ok);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
}

TEST(AutoplaySteps, AreCheckedBeforeAnythingRuns) {
  struct Case {
    const char* step;
    const char* says;
  };
  for (const Case& c :
       {Case{R"({"autoplay": "Paint"})", "autoplay wants"}, Case{R"({"autoplay": 1})", "autoplay wants"},
        Case{R"({"autoplaySkill": 1.5})", "autoplaySkill wants"},
        Case{R"({"autoplaySkill": -0.1})", "autoplaySkill wants"},
        Case{R"({"autoplaySkill": "high"})", "autoplaySkill wants"}}) {
    const std::string error = ScriptRunner::Check(json::array({json::parse(c.step)}), 1.0f / 60);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.step << ": " << error;
  }
  EXPECT_EQ(ScriptRunner::Check(json::parse(R"([{"autoplaySkill": 0}, {"autoplay": "all"}, {"autoplay": "Color"}])"),
                                1.0f / 60),
            "");
  EXPECT_EQ(Autoplay::ParseTarget("all"), Autoplay::Target{});
  EXPECT_EQ(Autoplay::ParseTarget("Decoration"), Autoplay::Target{LevelState::Decoration});
  EXPECT_EQ(Autoplay::ParseTarget("Result"), std::nullopt);
}

}  // namespace
