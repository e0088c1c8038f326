// The harness's view of the target and the score: the report's sections, the "targets" step, and
// starting on a chosen level.
#include "boot/report_scoring.h"
#include "boot/script_runner.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "model/game_events.h"
#include "platform/render/image.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/temp_dir.h"
#include "support/game_harness.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace sw;
using nlohmann::json;

namespace {

class ScoringReport : public test::GameTest {
 protected:
  // The target pictures are made some frames after the level, so this boots and then runs frames
  // until the report calls them ready. Tests that read the pictures' sizes or the progress start
  // from here.
  void BootReady(std::vector<std::pair<std::string, std::string>> prefs = {}) {
    Boot(std::move(prefs));
    ASSERT_TRUE(RunUntil([this] { return session->Report()["targets"]["ready"] == true; }));
  }
  // Asks the live coil each time, so it needs a booted session, and the pointers are good only
  // while that coil exists.
  static std::vector<DeformElement*> Rings() { return GameController::Instance()->GetCoil()->AllElements(); }
};

TEST_F(ScoringReport, ALevelReportsItsPicturesProgressPaletteAndHud) {
  BootReady();
  json r = session->Report();
  ASSERT_EQ(r["targets"]["sizes"].size(), 3u);
  const json side = r["targets"]["sizes"][0];
  EXPECT_GT(side[0].get<int>(), 100);
  EXPECT_EQ(side[0], side[1]);
  // All three pictures must be the same square, so `side`, taken from the first, stands for the
  // others.
  for (const json& s : r["targets"]["sizes"]) EXPECT_EQ(s, side);

  for (const char* key : {"size", "color", "decor", "general", "progress", "stars"})
    EXPECT_TRUE(r["progress"][key].is_number()) << key;
  EXPECT_FLOAT_EQ(r["progress"]["size"].get<float>(), 0.0f) << "nothing wound yet";
  EXPECT_FLOAT_EQ(r["progress"]["decor"].get<float>(), 1.0f) << "the first level asks for no decoration";
  EXPECT_EQ(r["progress"]["tier"]["index"], 0);
  EXPECT_EQ(r["palette"]["colors"].size(), 1u) << "the first level is one colour";
  EXPECT_EQ(r["palette"]["colors"][0].size(), 4u);
  EXPECT_EQ(r["palette"]["active"], nullptr) << "the palette shows in the colour stage only";
  EXPECT_TRUE(r["decorKinds"].is_array());

  const json& hud = r["hud"];
  ASSERT_EQ(hud["stages"].size(), 3u);
  EXPECT_EQ(hud["stages"][0], json({{"stage", "Twist"}, {"state", "Selected"}}));
  EXPECT_EQ(hud["stages"][2]["state"], "Idle");
  EXPECT_EQ(hud["picture"], 0);
  EXPECT_EQ(hud["nextButton"], false);
  EXPECT_EQ(hud["keys"], 0);
}

TEST_F(ScoringReport, WindingToTheTargetRaisesTheFormAndTheProgressFollowsWithItsTierAndStars) {
  BootReady();
  // A finger held over the bulge for a few seconds.
  ScriptRunner runner(*session, DT);
  ASSERT_TRUE(runner.Run(json::parse(R"([{"down": [540, 1000]}, {"wait": 4}, {"up": [540, 1000]}])")).ok);
  json wound = session->Report()["progress"];
  EXPECT_GT(wound["size"].get<float>(), 0.1f);
  // The bound is about 0.171, far below the 0.957 or so expected once every ring is at its target;
  // a few seconds of winding need only show clear movement.
  EXPECT_GT(wound["progress"].get<float>(), 0.1f + 5.0f / 7 * 0.1f);

  // Every ring at its target, then every one painted: the measures fill up.
  for (DeformElement* ring : Rings())
    if (ring->IsAvailable()) ring->SetHeight(ring->TargetHeight());
  // No frame runs between setting the heights and reading the report, so the progress has to come
  // from the rings as they stand now.
  json formed = session->Report()["progress"];
  EXPECT_NEAR(formed["size"].get<float>(), 1.0f, 1e-4f);
  EXPECT_GT(formed["progress"].get<float>(), wound["progress"].get<float>());
  // 6/7 + 0.1 is about 0.957. The missing 0.043 is closed by the painting below, which brings the
  // total to 1.
  EXPECT_NEAR(formed["progress"].get<float>(), 6.0f / 7 + 0.1f, 1e-4f);
  // Every ring is painted, the bare ones too, although only the available ones were raised above.
  for (DeformElement* ring : Rings()) ring->SetColor(ring->TargetColor());
  json done = session->Report()["progress"];
  EXPECT_FLOAT_EQ(done["color"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(done["progress"].get<float>(), 1.0f);

  // The tier and stars are the level's own settings at that progress.
  Level* level = CurrentLevel();
  const auto& tiers = level->GetLevelProgressSettings()->ResultProgressInfos();
  // Full progress must land in the last tier, and below it must earn as many stars as the level
  // has entries for.
  EXPECT_EQ(done["tier"]["index"], static_cast<int>(tiers.size()) - 1);
  EXPECT_EQ(done["tier"]["reward"], tiers.back().Reward());
  EXPECT_EQ(done["stars"], static_cast<int>(level->GetResultStarsSettings()->StarInfos().size()));
  // The expected stars are looked up in the level's own table at the same progress, so changing
  // the thresholds does not break the test.
  EXPECT_EQ(formed["stars"], level->GetResultStarsSettings()->GetStarsCount(formed["progress"].get<float>()));
}

TEST_F(ScoringReport, TheFinishedLevelHandsItsResultToTheCoil) {
  BootReady();
  for (DeformElement* ring : Rings())
    if (ring->IsAvailable()) ring->SetHeight(ring->TargetHeight());
  // Raised three times, as many as the stages in the HUD, to take the level through to its result.
  // One fewer would leave it short of the end.
  for (int i = 0; i < 3; ++i) GameEvents::OnLevelFinished.Raise();
  Frames(2);
  Level* level = CurrentLevel();
  ASSERT_TRUE(level->ResultInfo());
  const LevelResultInfo& result = *level->ResultInfo();
  // The rings are at their target heights but unpainted, so this is again about 0.957.
  EXPECT_NEAR(result._progress, 6.0f / 7 + 0.1f, 1e-4f);
  EXPECT_EQ(result._levelNumber, 0);
  EXPECT_EQ(result._stars, level->GetResultStarsSettings()->GetStarsCount(result._progress));
  EXPECT_EQ(result._resultProgressInfo, level->GetLevelProgressSettings()->GetResultInfoByProgress(result._progress));
  // The coil's result must agree with the level's own, so that whoever asks either of them sees
  // the same progress and stars.
  const LevelResultInfo& kept = GameController::Instance()->GetCoil()->GetLevelResultInfo();
  EXPECT_EQ(kept._progress, result._progress);
  EXPECT_EQ(kept._stars, result._stars);
}

TEST_F(ScoringReport, TheTargetsStepWritesThreePicturesOfTheirSize) {
  test::TempDir tmp;
  Boot();
  ScriptRunner runner(*session, DT);
  // The script itself runs five frames before it asks for the pictures, which is why plain Boot is
  // enough. The folder does not exist yet, so the step has to create it.
  ASSERT_TRUE(runner.Run(json::array({{{"frames", 5}}, {{"targets", (tmp / "pictures").string()}}})).ok);
  const int side = session->Report()["targets"]["sizes"][0][0].get<int>();
  for (const char* name : {"target_form.png", "target_color.png", "target_finished.png"}) {
    auto image = Image::Decode(test::ReadAll(tmp / "pictures" / name));
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width, side);
    EXPECT_EQ(image->height, side);
  }
}

TEST_F(ScoringReport, TheTargetsStepFailsBeforeThereArePicturesOrWithoutAFolder) {
  SessionOptions o;
  o.memoryPreferences = true;
  o.acceptConsent = true;  // the level comes with the general scene, past consent
  session = std::make_unique<GameSession>(o);
  ScriptRunner runner(*session, DT);
  // The script starts once the level is built; its pictures come a few frames later.
  ScriptResult r = runner.Run(json::parse(R"([{"targets": "unused"}])"));
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, ::testing::HasSubstr("step 1: the target pictures are not made yet"));
  // A number is refused for its form, with the message about the folder and not the one about
  // unfinished pictures.
  EXPECT_THAT(runner.Run(json::parse(R"([{"targets": 3}])")).error, ::testing::HasSubstr("targets wants a folder"));
  EXPECT_THAT(runner.Run(json::parse(R"([{"targets": ""}])")).error, ::testing::HasSubstr("targets wants a folder"));
  std::string error;
  // Called directly, the writer gives the bare reason; the "step 1: " seen above is added by the
  // runner.
  EXPECT_FALSE(WriteTargetPictures("unused", error));
  EXPECT_EQ(error, "the target pictures are not made yet");
}

TEST_F(ScoringReport, ARunMayStartOnAChosenLevelStraightIntoPlayLeavingTheProgressAlone) {
  SessionOptions o;
  o.memoryPreferences = true;
  o.prefs = {{"current_level_key", "2"}};
  // Differs from the saved level 2, so the checks below can tell which of them decided the level
  // being played and that the saved one was not overwritten.
  o.startLevel = 7;
  o.acceptConsent = true;
  session = std::make_unique<GameSession>(o);
  // Waits for the cover to go as well as for the level, so that the report describes a settled
  // screen.
  ASSERT_TRUE(RunUntil([] { return CurrentLevel() != nullptr && !Gui()->IsTransactionShown(); }));
  json r = session->Report();
  EXPECT_EQ(r["screen"], "Game");
  EXPECT_EQ(r["level"]["levelIndex"], 7);
  EXPECT_EQ(r["level"]["index"], 7);
  EXPECT_EQ(r["prefs"]["current_level_key"], 2);
}

}  // namespace

namespace {

/// Runs a script from the tree in a scratch working directory, so its relative paths land there.
class DocumentedScript : public test::GameTest {
 protected:
  test::TempDir tmp;
  // Read when the fixture is built, before the test body can change the directory.
  std::filesystem::path before = std::filesystem::current_path();
  void TearDown() override {
    // Runs even when an ASSERT ends the test early. The scratch folder is removed later, with the
    // fixture's members, and must no longer be the working directory by then; later tests in the
    // process also need the old one back.
    std::filesystem::current_path(before);
    GameTest::TearDown();
  }
};

TEST_F(DocumentedScript, TheTargetExampleWritesThePicturesAndReportsTheWinding) {
  std::ifstream in(std::filesystem::path(SPOOLWRIGHT_SOURCE_DIR) / "docs" / "examples" / "level_target.json");
  json script = json::parse(in);
  Boot();
  // Changed only after the example has been read and the game booted, so that it affects just the
  // files the script writes by relative path.
  std::filesystem::current_path(tmp.Path());
  ScriptRunner runner(*session, DT);
  ScriptResult r = runner.Run(script);
  ASSERT_TRUE(r.ok) << r.error;
  for (const char* name : {"target_form.png", "target_color.png", "target_finished.png"})
    EXPECT_TRUE(std::filesystem::exists(tmp / "targets" / name)) << name;
  std::ifstream reportFile(tmp / "level.json");
  json report = json::parse(reportFile);
  EXPECT_GT(report["progress"]["size"].get<float>(), 0.05f);
  EXPECT_EQ(report["hud"]["picture"], 0);
  EXPECT_EQ(report["targets"]["ready"], true);
}

}  // namespace
