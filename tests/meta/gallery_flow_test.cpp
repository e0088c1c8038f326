// The collection through played levels: every finished level leaves its spool, the gallery shows
// the spools as they were played, and a replay from the gallery replaces its record in place.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "meta/gallery_spool.h"
#include "meta/room.h"
#include "meta/rooms_controller.h"
#include "meta/spool_share.h"
#include "meta/spools_storage_controller.h"
#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "support/game_harness.h"
#include "ui/gui_system_message_controller.h"

#include <gtest/gtest.h>

#include <map>

using namespace sw;

namespace {

struct Played {
  std::vector<float> heights;
  std::vector<Color> colors;
  std::string materialId;
};

class GalleryFlow : public test::GameTest {
 protected:
  const std::vector<SpoolSaveInfo>& Records() {
    return SpoolsStorageController::Instance()->CurrentState()._spoolSaveInfos;
  }

  /// Winds with the finger held at x for a while, then presses the finish button through the
  /// colour and decoration stages to the result; what the coil looked like at the end.
  Played PlayLevel(float x) {
    Down({x, 900});
    Frames(150);
    Up({x, 900});
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(RunUntil([] { return UIQuery::ButtonScreenCenter("FinishButton").has_value(); }));
      EXPECT_TRUE(Click("FinishButton"));
    }
    Frames(3);
    Played p;
    Coil* coil = GameController::Instance()->GetCoil();
    for (DeformElement* e : coil->AllElements()) {
      p.heights.push_back(e->Height());
      p.colors.push_back(e->GetColor());
      if (p.materialId.empty()) p.materialId = e->MaterialId();
    }
    return p;
  }
  /// What the reward's claim does: the next level, built behind the main screen.
  void NextLevel(int level) {
    Saves::CurrentLevel().SetValue(level);
    GameEvents::OnGameRestarted.Raise();
    WaitForCoverToLift();
  }
  void OpenGallery() {
    ASSERT_TRUE(Click("GalleryButton"));
    WaitForCoverToLift();
  }
};

}  // namespace

TEST_F(GalleryFlow, ThreePlayedLevelsStandInTheGalleryAsPlayedAndAReplayReplacesItsRecordInPlace) {
  // Level 3 would ask for a rating first; this test is about the collection.
  Boot({{"current_level_key", "1"}, {"IS_RATE_US_SHOWN_KEY", "1"}});
  std::map<std::string, Played> played;
  const float fingers[] = {300, 600, 800};
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(Click("PlayButton"));
    played["spool_" + std::to_string(level)] = PlayLevel(fingers[level - 1]);
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
    ASSERT_EQ(Records().size(), static_cast<std::size_t>(level)) << "stored at the level's finish";
    const SpoolSaveInfo& r = Records().back();
    EXPECT_EQ(r._name, "spool_" + std::to_string(level));
    EXPECT_EQ(r._levelNumber, level);
    ASSERT_TRUE(CurrentLevel()->ResultInfo().has_value());
    EXPECT_FLOAT_EQ(r._progress, CurrentLevel()->ResultInfo()->_progress);
    EXPECT_EQ(r._starCount, CurrentLevel()->ResultInfo()->_stars);
    NextLevel(level + 1);
  }

  OpenGallery();
  RoomsController* rooms = RoomsController::Instance();
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->RoomsCount(), 1);
  const std::vector<GallerySpool*> spools = RoomsController::SpoolsIn(*rooms->ActiveRoom());
  ASSERT_EQ(spools.size(), 3u);
  for (GallerySpool* spool : spools) {
    SCOPED_TRACE(spool->Id());
    const Played& p = played.at(spool->Id());
    const std::vector<DeformElement*> rings = spool->GetComponentsInChildren<DeformElement>(true);
    ASSERT_EQ(rings.size(), p.heights.size());
    int shown = 0;
    for (std::size_t i = 0; i < rings.size(); ++i) {
      const bool wound = p.heights[i] - rings[i]->StartHeight() >= 0.01f;
      EXPECT_EQ(rings[i]->gameObject()->activeSelf(), wound) << i;
      if (!wound) continue;
      ++shown;
      // At half size in the room: its rings read half the radius they were wound to.
      EXPECT_NEAR(rings[i]->Height(), 0.5f * p.heights[i], 1e-4f) << i;
      const Color c = rings[i]->GetColor();
      EXPECT_NEAR(c.r, p.colors[i].r, 1e-6f) << i;
      EXPECT_NEAR(c.g, p.colors[i].g, 1e-6f) << i;
      EXPECT_NEAR(c.b, p.colors[i].b, 1e-6f) << i;
      EXPECT_EQ(rings[i]->GetColor().a, 1.0f);
      EXPECT_EQ(rings[i]->MaterialId(), p.materialId) << i;
    }
    EXPECT_GT(shown, 3) << "a wound spool shows its thread";
  }
  nlohmann::json gallery = session->Report()["gallery"];
  ASSERT_EQ(gallery["labels"].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const SpoolSaveInfo& r = Records()[i];
    EXPECT_EQ(gallery["labels"][i]["name"], "Label_" + r._name);
    EXPECT_EQ(gallery["labels"][i]["text"], std::to_string(static_cast<int>(r._progress * 100)) + "%");
    EXPECT_EQ(gallery["labels"][i]["stars"], r._starCount);
  }

  // A tap on the second spool's label plays level 2 again; finishing it replaces its record.
  ASSERT_TRUE(Click("Label_spool_2"));
  WaitForCoverToLift();
  ASSERT_EQ(CurrentLevel()->LevelIndex(), 2);
  PlayLevel(150);
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[0]._name, "spool_1");
  EXPECT_EQ(Records()[1]._name, "spool_2") << "replaced where it stood";
  EXPECT_EQ(Records()[2]._name, "spool_3");
  EXPECT_FLOAT_EQ(Records()[1]._progress, CurrentLevel()->ResultInfo()->_progress);
  EXPECT_NE(Records()[1]._heights, played.at("spool_2").heights) << "the new spool, not the old one";
}

TEST_F(GalleryFlow, EachLabelHasAShareButtonOnScreenAndAPictureThatCannotBeDrawnIsNotCalledSaved) {
  Boot({{"current_level_key", "1"}, {"IS_RATE_US_SHOWN_KEY", "1"}});
  ASSERT_TRUE(Click("PlayButton"));
  PlayLevel(500);
  NextLevel(2);
  OpenGallery();
  const std::optional<Vector2> share = UIQuery::ButtonScreenCenter("Share_spool_1");
  const std::optional<Vector2> label = UIQuery::ButtonScreenCenter("Label_spool_1");
  ASSERT_TRUE(share && label);
  EXPECT_NEAR(share->y, label->y, 1.0f) << "beside the score";
  EXPECT_GT(share->x, label->x) << "the shelf's spool stands in the middle: its button on the right";
  EXPECT_LT(share->x, static_cast<float>(Screen::width()));

  // The test's display draws nothing, so there is no picture of the spool: the toast says it failed
  // and nothing is written.
  ASSERT_TRUE(Click("Share_spool_1"));
  Frames(2);
  const nlohmann::json report = session->Report();
  EXPECT_EQ(report["share"]["count"], 1);
  EXPECT_EQ(report["share"]["last"]["ok"], false);
  EXPECT_EQ(report["share"]["last"]["spool"], "spool_1");
  EXPECT_EQ(report["popup"]["text"], SpoolShare::FAILED_TEXT);
  EXPECT_EQ(report["popup"]["visible"], true);
  ASSERT_NE(GUISystemMesssageController::Instance(), nullptr);
  EXPECT_EQ(GUISystemMesssageController::Instance()->Place(), PopupPlace::TopBand) << "over the title, not the spools";
  EXPECT_EQ(report["screen"], "Gallery") << "a share is no tap on the score: the level does not start";
  // A test's session keeps its pictures in its own data folder, never the player's.
  const std::filesystem::path pictures = dataDir.Path() / "pictures";
  EXPECT_FALSE(std::filesystem::exists(pictures) && !std::filesystem::is_empty(pictures));
}
