// The real game, headless, played by its bot from the first touch to the result of three levels:
// each run ends by itself once its level's result is built, and its report tells of a level
// played through every stage.
#include "support/app_runner.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace sw;
using nlohmann::json;

namespace {

class AutoplayEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayEndToEnd, FromTheFirstTouchToTheResult) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  {
    const int level = GetParam();
    const test::AppRun run = test::RunApp({"--headless", "--accept-consent", "--size", "270x480", "--data-dir", "data",
                                           "--level", std::to_string(level), "--autoplay", "--report", "-"},
                                          cwd.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = json::parse(run.out);
    EXPECT_EQ(r["screen"], "Result") << "the run ends on the level's result screen";
    EXPECT_EQ(r["level"]["levelIndex"], level);
    EXPECT_EQ(r["level"]["state"], "Result");
    EXPECT_TRUE(r["level"]["started"].get<bool>()) << "the bot's first touch started the level";
    // Every stage was played for some time, and the run stopped soon after the result: far from
    // the frame limit of a bot that never finds its way.
    for (const char* stage : {"Twist", "Color"})
      EXPECT_GT(r["level"]["timeByStage"][stage].get<float>(), 0.5f) << stage;
    EXPECT_LT(r["frame"].get<int>(), 60 * 240);

    const json& result = r["result"];
    ASSERT_TRUE(result.is_object()) << "the run ends once the result is built";
    EXPECT_EQ(result["levelNumber"], level);
    EXPECT_GE(result["progress"].get<float>(), 0.9f);
    EXPECT_EQ(result["stars"], 3);
    if (!r["decorKinds"].empty()) {
      EXPECT_GT(r["progress"]["decor"].get<float>(), 0.9f) << "the decorations are on their places";
      EXPECT_FALSE(r["decorations"].empty());
    }
    EXPECT_NEAR(result["progress"].get<float>(), r["progress"]["progress"].get<float>(), 1e-5f)
        << "the result is the progress the coil shows";
    EXPECT_EQ(result["tier"], r["progress"]["tier"]["index"]);
    EXPECT_EQ(result["reward"], r["progress"]["tier"]["reward"]);

    // The colour stage came and went: the brush was made and put away, the palette is gone.
    ASSERT_TRUE(r["brush"].is_object());
    EXPECT_FALSE(r["brush"]["active"].get<bool>());
    EXPECT_EQ(r["palette"]["active"], nullptr);
    EXPECT_FALSE(r["palette"]["colors"].empty());
    EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
  }
}

// A one-colour bulge, a two-colour level, and a three-colour one with decorations.
INSTANTIATE_TEST_SUITE_P(ThreeLevels, AutoplayEndToEnd, ::testing::Values(0, 10, 13));

TEST(AutoplayEndToEndCap, FramesCapARunTheBotHasNotFinished) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  const test::AppRun run = test::RunApp({"--headless", "--accept-consent", "--size", "270x480", "--data-dir", "data",
                                         "--autoplay", "--frames", "90", "--report", "-"},
                                        cwd.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json r = json::parse(run.out);
  EXPECT_EQ(r["level"]["state"], "Twist") << "ninety frames are not enough to wind";
  EXPECT_EQ(r["result"], nullptr);
  EXPECT_LE(r["frame"].get<int>(), 120) << "the cap stops the bot, not the level's end";
}

}  // namespace
