// The gallery through the running game: the report's "collection" and "gallery" keys, the swipe
// step, and a tap on a label replaying its level (docs/SCRIPTING.md; its examples run in
// tests/app/docs_examples_test.cpp).
#include "boot/script_runner.h"
#include "meta/spools_storage_controller.h"
#include "model/game_events.h"
#include "model/spool_save_info.h"
#include "platform/core/scene_manager.h"
#include "platform/storage/record_serializer.h"
#include "support/game_harness.h"

#include <gmock/gmock.h>

using namespace sw;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Collect writes the storage file straight into the data directory, so it has to come before Boot
// for the game to find the records. The tests then move about by clicks and script steps and read
// the outcome from the session's report.
class GalleryHarness : public test::GameTest {
 protected:
  /// A collection of n records left by an earlier run: record i is level i*2, scored 0.1 + 0.1 i.
  void Collect(int n) {
    SpoolsStorageState state;
    // Doubling the index keeps a record's place and its level number apart: record 6 is level 12
    // with 6 % 4 = 2 stars and a progress of 0.7. More than ten records would take the progress
    // past 1.
    for (int i = 0; i < n; ++i) {
      SpoolSaveInfo r;
      r._name = SpoolsStorageController::SpoolName(i * 2);
      r._levelNumber = i * 2;
      r._progress = 0.1f * static_cast<float>(i) + 0.1f;
      r._starCount = i % 4;
      r._materialId = "thread_sky";
      r._heights.assign(40, 0.6f);
      r._colors.assign(40, CustomColor(0.3f, 0.5f, 0.9f));
      r._decorationInfos = {{"star", Position(0, 0.1f, 0.6f)}};
      state._spoolSaveInfos.push_back(r);
    }
    // The file name has to be the one the game loads its collection from; under another name the
    // game would start with an empty collection.
    RecordSerializer::WriteFile(dataDir / "storage_save_name.dat", state);
  }
  // Waits for the cover before taking the report, so that it describes the gallery and not the
  // change of scenes. A missed click is recorded but does not end the test, because a fatal
  // assertion cannot be used in a function that returns a value.
  json OpenGallery() {
    EXPECT_TRUE(Click("GalleryButton"));
    WaitForCoverToLift();
    return session->Report();
  }
  // Keeps the report's order, so comparing the names also checks the order of the labels. The
  // argument must be a gallery object that has labels, not the null reported in the game scene,
  // because a lookup in a const json needs the key to exist.
  static std::vector<std::string> LabelNames(const json& gallery) {
    std::vector<std::string> out;
    for (const json& l : gallery["labels"]) out.push_back(l["name"]);
    return out;
  }
};

}  // namespace

TEST_F(GalleryHarness, TheReportTellsTheCollectionAndTheRoomOnDisplay) {
  // Rooms take three records each, so seven fill rooms 0 and 1 and leave record 6 alone in room 2.
  Collect(7);
  Boot({{"current_level_key", "3"}});
  json report = session->Report();
  EXPECT_EQ(report["gallery"], nullptr) << "no rooms while the game scene is loaded";
  ASSERT_EQ(report["collection"]["count"], 7);
  // The progress repeats the float arithmetic of Collect because the values are compared exactly.
  // A plain 0.7 is a double that no float equals.
  EXPECT_EQ(report["collection"]["records"][6], json({{"name", "spool_12"},
                                                      {"levelNumber", 12},
                                                      {"progress", 0.1f * 6 + 0.1f},
                                                      {"stars", 2},
                                                      {"materialId", "thread_sky"},
                                                      {"decorations", 1}}));

  // Rooms are counted from 0, and the gallery opens on the last one, where the newest record
  // stands: room 2 of 3.
  const json gallery = OpenGallery()["gallery"];
  EXPECT_EQ(gallery["room"], 2);
  EXPECT_EQ(gallery["rooms"], 3);
  EXPECT_EQ(gallery["busy"], false);
  EXPECT_EQ(gallery["dots"], json::array({false, false, true}));
  EXPECT_EQ(gallery["empty"], false);
  ASSERT_EQ(gallery["labels"].size(), 1u);
  const json& label = gallery["labels"][0];
  EXPECT_EQ(label["name"], "Label_spool_12");
  EXPECT_EQ(label["text"], "70%");
  EXPECT_EQ(label["stars"], 2);
  // The top shelf's spool: its label stands in the upper half, in the middle.
  EXPECT_NEAR(label["position"][0].get<float>(), 540.0f, 1.0f);
  // The height is measured upwards from the bottom of a screen 1920 high: above 960 is the upper
  // half, and staying below 1620 leaves 300 pixels to the bar.
  EXPECT_GT(label["position"][1].get<float>(), 960.0f);
  EXPECT_LT(label["position"][1].get<float>(), 1920.0f - 300.0f) << "clear of the top bar";
}

TEST_F(GalleryHarness, SwipesStepThroughTheRoomsAndStopAtTheEnds) {
  Collect(7);
  Boot({{"current_level_key", "3"}});
  OpenGallery();
  ScriptRunner runner(*session, DT);
  struct Case {
    const char* swipe;
    int room;
    std::vector<std::string> labels;
  };
  // The cases run as one journey, each starting in the room where the one before it stopped, so
  // their order matters. A left swipe goes to the next room and a right swipe to the previous one:
  // 2, 1, 0, 0, 1.
  const Case cases[] = {
      {"left", 2, {"Label_spool_12"}},  // already the last room
      {"right", 1, {"Label_spool_6", "Label_spool_8", "Label_spool_10"}},
      {"right", 0, {"Label_spool_0", "Label_spool_2", "Label_spool_4"}},
      {"right", 0, {"Label_spool_0", "Label_spool_2", "Label_spool_4"}},  // the first room
      {"left", 1, {"Label_spool_6", "Label_spool_8", "Label_spool_10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swipe);
    // The nested braces build an array with a single object in it, such as [{"swipe": "left"}].
    ASSERT_TRUE(runner.Run(json::array({{{"swipe", c.swipe}}})).ok);
    const json gallery = session->Report()["gallery"];
    EXPECT_EQ(gallery["room"], c.room);
    EXPECT_EQ(gallery["busy"], false) << "the step waits out the swap";
    EXPECT_EQ(LabelNames(gallery), c.labels);
    // One dot for each of the three rooms, lit only for the current one: room 1 gives false, true,
    // false.
    json dots = json::array();
    for (int i = 0; i < 3; ++i) dots.push_back(i == c.room);
    EXPECT_EQ(gallery["dots"], dots);
  }
  // One value has the right type but an unknown direction, the other has the wrong type; both must
  // get the same answer.
  for (const char* bad : {R"([{"swipe": "up"}])", R"([{"swipe": 1}])"}) {
    ScriptResult r = runner.Run(json::parse(bad));
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_THAT(r.error, HasSubstr("swipe wants \"left\" or \"right\"")) << bad;
  }
}

TEST_F(GalleryHarness, ATapOnALabelPlaysThatLevelAgain) {
  // Five records make two rooms, and the second holds records 3 and 4, which are levels 6 and 8.
  Collect(5);
  // The saved level is 9, so finding level 6 in play later can only come from the tapped label.
  Boot({{"current_level_key", "9"}});
  const json gallery = OpenGallery()["gallery"];
  ASSERT_EQ(LabelNames(gallery), (std::vector<std::string>{"Label_spool_6", "Label_spool_8"}));
  ASSERT_TRUE(Click("Label_spool_6"));
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Game) << "straight into play";
  EXPECT_FALSE(SceneManager::IsLoaded("Rooms"));
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 6);
  EXPECT_EQ(session->Report()["gallery"], nullptr);
}

TEST_F(GalleryHarness, AnEmptyCollectionShowsOneEmptyRoomWithAFriendlyLineAndAWayBack) {
  // Collect is not called, so there are no records to load. The gallery still counts one room with
  // one lit dot, not zero rooms.
  Boot({{"current_level_key", "1"}});
  const json report = OpenGallery();
  EXPECT_EQ(report["collection"]["count"], 0);
  const json& gallery = report["gallery"];
  EXPECT_EQ(gallery["rooms"], 1);
  EXPECT_EQ(gallery["room"], 0);
  EXPECT_EQ(gallery["labels"], json::array());
  EXPECT_EQ(gallery["dots"], json::array({true}));
  EXPECT_EQ(gallery["empty"], true);
  EXPECT_THAT(report["labels"]["EmptyLine"].get<std::string>(), HasSubstr("finish"));
  ScriptRunner runner(*session, DT);
  ASSERT_TRUE(runner.Run(json::parse(R"([{"swipe": "left"}, {"swipe": "right"}])")).ok) << "swipes go nowhere";
  ASSERT_TRUE(Click("EmptyBackButton"));
  WaitForCoverToLift();
  // The way back leads to the main screen, whereas a tap on a label goes directly into the game.
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  EXPECT_TRUE(SceneManager::IsLoaded("GameScene"));
}

TEST_F(GalleryHarness, NextLevelGoesOnOnlyFromAFinishedLevel) {
  Boot({{"current_level_key", "2"}});
  ScriptRunner runner(*session, DT);
  // The first script asks from the main screen and the second from a level just begun. The click
  // in the second takes effect before the refusal, so the level is already in play for the events
  // raised below.
  for (const char* bad : {R"([{"nextLevel": true}])", R"([{"click": "PlayButton"}, {"nextLevel": true}])"}) {
    ScriptResult r = runner.Run(json::parse(bad));
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_THAT(r.error, HasSubstr("nextLevel wants a finished level")) << bad;
  }
  EXPECT_FALSE(runner.Run(json::parse(R"([{"nextLevel": false}])")).ok);
  // One event for each of the winding, colour and decoration stages. The result is then waited
  // for, as nextLevel is refused until the level has finished.
  for (int i = 0; i < 3; ++i) GameEvents::OnLevelFinished.Raise();
  ASSERT_TRUE(RunUntil([] { return CurrentLevel()->ResultInfo().has_value(); }));
  ASSERT_TRUE(runner.Run(json::parse(R"([{"nextLevel": true}])")).ok);
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  EXPECT_FALSE(Gui()->IsTransactionShown());
  // The step moves on from level 2 to level 3, and the saved level has to follow it.
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 3);
  EXPECT_EQ(session->Report()["prefs"]["current_level_key"], 3);
  EXPECT_EQ(session->Report()["collection"]["count"], 1) << "the finished level's spool was stored";
}
