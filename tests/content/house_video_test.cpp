/*
 * Plays house video clips on the advertising objects that BuildAdvertising makes, and checks what
 * the player reports and shows along the way. The fixture logs the listener's callbacks in one
 * list, so a test compares both which events came and their order. A test starts a clip through
 * the fixture, steps the engine by clip time, then reads labels or presses buttons found by name
 * under the player's object. A separate test parses ad unit files held in memory and expects a
 * refusal that names the offending key.
 */
#include "content/ads/ad_units_tuning.h"
#include "content/ads/ads_builder.h"
#include "content/ads/house_video_player.h"
#include "platform/components/camera.h"
#include "platform/storage/data_fields.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ad_unit_settings.h"
#include "services/advertising_manager.h"
#include "support/engine_fixture.h"
#include "support/tuning_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace sw;

namespace {

class HouseVideo : public test::EngineTest {
 public:
  HouseVideoPlayer* player = nullptr;
  // Callback names in order of arrival. SetUp does not empty it, so a test that rebuilds the
  // fixture midway has to clear it itself.
  std::vector<std::string> heard;

  void SetUp() override {
    EngineTest::SetUp();
    test::LoadShippedTuning();
    // Lives until SetUp returns, so the canvas and the advertising are both built inside the
    // scope. The canvas comes first because BuildAdvertising needs its transform.
    BuildScope build;
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    BuildAdvertising(canvas->transform());
  }
  void TearDown() override { EngineTest::TearDown(); }
  // Looked up afresh on each call, so it finds the new player after a rebuild; null when no
  // surface is current or it is of another type.
  HouseVideoPlayer* Player() { return dynamic_cast<HouseVideoPlayer*>(HouseVideoSurface::Current()); }
  HouseVideoListener Listener() {
    return {[this] { heard.push_back("started"); }, [this] { heard.push_back("completed"); },
            [this] { heard.push_back("closed"); }};
  }
  void Play(float seconds, int creative = 0) {
    HouseVideoClip clip;
    clip.unitId = "u";
    clip.duration = seconds;
    clip.creative = creative;
    Player()->Play(clip, Listener());
  }
  // Turns seconds into steps at 60 a second, rounding a part step up: 2.5 s is 150 steps. The
  // thousandth taken off first keeps a float product a hair over a whole number from costing one
  // step more.
  void Seconds(float s) { Step(static_cast<int>(std::ceil(s * 60.0f - 1e-3f))); }
  std::string Label(const char* name) {
    for (Text* t : Player()->gameObject()->GetComponentsInChildren<Text>())
      if (t->name() == name) return t->text();
    return "<none>";
  }
  Button* FindButton(const char* name) {
    for (Button* b : Player()->gameObject()->GetComponentsInChildren<Button>(true))
      if (b->name() == name) return b;
    return nullptr;
  }
};

TEST_F(HouseVideo, TheShippedAdUnitsNameOneUnitForEveryPlatform) {
  const AdUnitsTuning& units = Tuning::Get<AdUnitsTuning>();
  const std::set<std::string> ids = {units.android.RewardedUnitId(), units.ios.RewardedUnitId(),
                                     units.desktop.RewardedUnitId()};
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_FALSE(ids.count(""));
  ASSERT_TRUE(AdvertisingManager::Instance());
  const AdUnitSettings* current = AdvertisingManager::Instance()->PlatformAdUnitSettings();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->RewardedUnitId(), units.desktop.RewardedUnitId()) << "the desktop build's own unit";
}

TEST(AdUnitsFile, AFileWithoutAPlatformsUnitIsRefusedNamingTheKey) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Three ways to be refused: a unit left empty, a platform left out, and a key the tuning does
  // not know.
  for (Case c : {Case{R"({"android": {"_rewardedUnitId": "a"}, "ios": {"_rewardedUnitId": ""},
                          "desktop": {"_rewardedUnitId": "d"}})",
                      "ios._rewardedUnitId: wants the unit's identifier"},
                 Case{R"({"android": {"_rewardedUnitId": "a"}, "ios": {"_rewardedUnitId": "i"}})", "desktop"},
                 Case{R"({"android": {"_rewardedUnitId": "a"}, "ios": {"_rewardedUnitId": "i"},
                          "desktop": {"_rewardedUnitId": "d", "unitId": "typo"}})",
                      "desktop.unitId: unknown key"}}) {
    AdUnitsTuning units;
    try {
      ReadFields(DataFile::Parse(c.text, "ad_units.json"), units);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      // A substring match, so the message may carry more than the key and the complaint.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(HouseVideo, TheCountdownEarnsTheRewardWhenItRunsOutAndTheCloseButtonEndsTheClip) {
  ASSERT_TRUE(Player());
  EXPECT_FALSE(Player()->IsPlaying());
  Play(3.0f);
  EXPECT_THAT(heard, ::testing::ElementsAre("started"));
  EXPECT_EQ(Label("HouseVideoCountdown"), "3");
  Seconds(2.5f);
  // The label rounds up: 3.0 less 2.5 leaves 0.5 s, shown as 1, so 0 appears only when the clip
  // has run out.
  EXPECT_EQ(Label("HouseVideoCountdown"), "1");
  EXPECT_NEAR(Player()->Remaining(), 0.5f, 0.02f);
  EXPECT_FALSE(Player()->IsCompleted());
  Seconds(0.6f);
  EXPECT_TRUE(Player()->IsCompleted());
  EXPECT_EQ(Label("HouseVideoStatus"), "REWARD EARNED!");
  EXPECT_EQ(Label("HouseVideoCountdown"), "0");
  Seconds(1.0f);
  EXPECT_THAT(heard, ::testing::ElementsAre("started", "completed")) << "the end card waits for the player";
  Button* close = FindButton("HouseVideoCloseButton");
  ASSERT_TRUE(close);
  close->Press();
  EXPECT_THAT(heard, ::testing::ElementsAre("started", "completed", "closed"));
  EXPECT_FALSE(Player()->IsPlaying());
  // Closing a player that is already closed must not call the listener again, so the log stays at
  // three.
  Player()->Close();
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(HouseVideo, EveryWayOutClosesOnceAndEarlyWaysEarnNothing) {
  struct Case {
    const char* name;
    std::function<void(HouseVideo&)> leave;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"the close button, early",
       [](HouseVideo& t) {
         t.Seconds(1.0f);
         t.FindButton("HouseVideoCloseButton")->Press();
       },
       {"started", "closed"}},
      {"the continue button after the end",
       [](HouseVideo& t) {
         t.Seconds(2.1f);
         t.FindButton("HouseVideoContinueButton")->Press();
       },
       {"started", "completed", "closed"}},
      {"the surface is switched off mid-clip",
       [](HouseVideo& t) {
         t.Seconds(1.0f);
         t.Player()->gameObject()->SetActive(false);
       },
       {"started", "closed"}},
      {"a second clip replaces the first",
       [](HouseVideo& t) {
         t.Seconds(1.0f);
         // Playing over a running clip closes that one before the new one starts, and neither runs
         // long enough to complete.
         t.Play(2.0f, 1);
         t.Player()->Close();
       },
       {"started", "closed", "started", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an engine and player of its own; the case that switches the surface off would
    // otherwise pass that state on to the next.
    TearDown();
    SetUp();
    heard.clear();
    Play(2.0f);
    c.leave(*this);
    // Longer than either clip, so one that went on running after its close would add a late
    // "completed" to the log.
    Seconds(3.0f);
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(HouseVideo, TheShowcaseIsFilmedOnlyWhileAClipPlays) {
  auto showcaseActive = [] {
    for (Camera* c : Camera::AllCameras())
      if (c->name() == "ShowcaseCamera") return true;
    return false;
  };
  EXPECT_FALSE(showcaseActive());
  Play(2.0f);
  EXPECT_TRUE(showcaseActive());
  Player()->Close();
  EXPECT_FALSE(showcaseActive());
}

}  // namespace
