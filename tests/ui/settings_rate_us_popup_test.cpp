// The settings screen's switches, the rate-us prompt at the end of its levels, and the popup that
// says why a rewarded video was not shown: played through the real game.
#include "boot/script_runner.h"
#include "core/level.h"
#include "model/rate_us_events.h"
#include "model/saves/saves.h"
#include "platform/services/services.h"
#include "services/advertising_manager.h"
#include "support/game_harness.h"
#include "ui/gui_system_message_controller.h"
#include "ui/rate_us_screen.h"
#include "ui/settings_screen.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// Each test boots its own run through OpenSettings, because the stored switch values must be in
// place before the screen reads them.
class SettingsTest : public test::GameTest {
 protected:
  // Both switches default to on. The values go in as stored prefs, not as presses, so the labels
  // first seen come from the saves.
  void OpenSettings(int sound = 1, int vibration = 1) {
    Boot({{"current_level_key", "1"},
          {"IS_SOUNDS_KEY", std::to_string(sound)},
          {"IS_VIBRATION_KEY", std::to_string(vibration)}});
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_EQ(Screen(), ScreenTypes::Settings);
  }
  std::string Label(const std::string& name) {
    for (auto& [n, text] : UIQuery::ActiveLabels())
      if (n == name) return text;
    return "<none>";
  }
};

/// Plays the level to its end: winds past the finish button's delay and presses it three times.
class LevelEndTest : public test::GameTest {
 protected:
  // A boot may land on the main screen or straight in the game, so Play is pressed only in the
  // first case. Either way the caller starts in the game.
  void StartLevel(int currentLevel, int rated = 0) {
    Boot({{"current_level_key", std::to_string(currentLevel)}, {"IS_RATE_US_SHOWN_KEY", std::to_string(rated)}});
    if (Screen() == ScreenTypes::Main) {
      ASSERT_TRUE(Click("PlayButton"));
      WaitForCoverToLift();
    }
    ASSERT_EQ(Screen(), ScreenTypes::Game);
  }
  void FinishLevel() {
    const Vector2 finger{540, 1000};
    Down(finger);
    Frames(150);
    Up(finger);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click("FinishButton")) << "press " << i + 1;
    // The screen that follows the third press gets two frames to open, since callers check
    // Screen() right away.
    Frames(2);
  }
  // Returns a reference, so the empty list is static and outlives the call. It is used when the
  // installed opener is not the logging one and the cast gives null.
  const std::vector<std::string>& Opened() {
    static const std::vector<std::string> none;
    auto* logging = dynamic_cast<LoggingUrlOpener*>(&Services::UrlOpener());
    return logging ? logging->Opened() : none;
  }
};

}  // namespace

TEST_F(SettingsTest, LabelsReadTheStoredValuesAndEachToggleFlipsAndStoresIt) {
  struct Case {
    int sound, vibration;
    const char *soundLabel, *vibrationLabel;
    int soundAfterToggle, vibrationAfterToggle;
  };
  // Only the last case has a different outcome for each switch, so it is the one that would reveal
  // swapped keys: 5 reads "On" and one toggle stores 0, while 0 reads "Off" and becomes 1.
  const Case cases[] = {
      {1, 1, "On", "On", 0, 0},
      {0, 0, "Off", "Off", 1, 1},
      {5, 0, "On", "Off", 0, 1},  // any value above 0 is on, and one toggle turns it off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.vibration));
    OpenSettings(c.sound, c.vibration);
    EXPECT_EQ(Label("SoundButtonLabel"), c.soundLabel);
    EXPECT_EQ(Label("VibrationButtonLabel"), c.vibrationLabel);
    ASSERT_TRUE(Click("SoundButton"));
    ASSERT_TRUE(Click("VibrationButton"));
    EXPECT_EQ(Saves::IsSounds().Value(), c.soundAfterToggle);
    EXPECT_EQ(Saves::IsVibration().Value(), c.vibrationAfterToggle);
    EXPECT_EQ(Label("SoundButtonLabel"), c.soundAfterToggle ? "On" : "Off");
    EXPECT_EQ(Label("VibrationButtonLabel"), c.vibrationAfterToggle ? "On" : "Off");
    EXPECT_EQ(Services::Haptics().IsHapticsActive(), c.vibrationAfterToggle > 0) << "the switch reaches the device";
    // Ends this run so that the next case boots with its own stored values.
    session.reset();
  }
}

TEST_F(SettingsTest, TheSwitchesLastIntoTheNextRunAndCloseGoesHome) {
  // Must be set before the first boot. The second boot passes no prefs, so the values checked
  // after it can only come from the first run.
  persistentPrefs = true;
  OpenSettings();
  ASSERT_TRUE(Click("SoundButton"));
  ASSERT_TRUE(Click("CloseButton"));
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  EndRun();
  Boot();
  EXPECT_EQ(Saves::IsSounds().Value(), 0);
  EXPECT_EQ(Saves::IsVibration().Value(), 1);
  ASSERT_TRUE(Click("SettingsButton"));
  EXPECT_EQ(Label("SoundButtonLabel"), "Off");
  const nlohmann::json settings = session->Report()["settings"];
  EXPECT_EQ(settings["sound"], 0);
  EXPECT_EQ(settings["soundLabel"], "Off");
  EXPECT_EQ(settings["vibrationLabel"], "On");
  EXPECT_EQ(settings["haptics"], true);
}

TEST_F(SettingsTest, TheSoundSwitchSilencesTapsAndTheWindingHum) {
  OpenSettings();
  // Reads the running count of taps from the session's report. The checks compare against a
  // baseline, not a fixed total.
  auto played = [this] { return session->Report()["settings"]["audio"]["played"]["buttonTap"].get<int>(); };
  const int taps = played();
  EXPECT_GE(taps, 1) << "the tap that opened settings";
  ASSERT_TRUE(Click("VibrationButton"));
  EXPECT_EQ(played(), taps + 1) << "every press taps";
  ASSERT_TRUE(Click("SoundButton"));  // the switch goes off before its own tap would sound
  ASSERT_TRUE(Click("CloseButton"));
  ASSERT_TRUE(Click("PlayButton"));
  WaitForCoverToLift();
  // Three presses lie between the two counts: the sound switch, Close and Play. None of them may
  // add to the count.
  EXPECT_EQ(played(), taps + 1) << "silent taps are not played";
  // The finger stays down while the report is read, so the volume is taken during winding and not
  // after release.
  Down({540, 1000});
  Frames(60);
  const nlohmann::json audio = session->Report()["settings"]["audio"];
  EXPECT_EQ(audio["humVolume"], 0.0) << "the coil turns without a sound";
  EXPECT_EQ(audio["device"], "null") << "a test plays on no speaker";
}

// Checks the rule without a session: the first argument is the rated flag, the second the level.
TEST(RateUsRule, ComesAtLevelThreeAndEveryTenthUntilRated) {
  for (int level : {3, 10, 20, 30, 100}) EXPECT_TRUE(RateUsScreenEvents::ShouldShow(0, level)) << level;
  // Level 0 divides by ten yet gets no prompt; 9, 11, 19 and 21 sit on either side of the tens.
  for (int level : {0, 1, 2, 4, 5, 9, 11, 19, 21}) EXPECT_FALSE(RateUsScreenEvents::ShouldShow(0, level)) << level;
  for (int level : {3, 10, 20}) EXPECT_FALSE(RateUsScreenEvents::ShouldShow(1, level)) << level;
}

TEST_F(LevelEndTest, ThePromptComesBeforeTheResultAndEitherButtonLetsTheLevelGoOn) {
  struct Case {
    int level;
    const char* button;
    int ratedAfter;
    std::size_t opened;
  };
  // Rating at level 3 stores 1 and opens one page. Closing at level 10 stores 0 and opens none, so
  // the prompt can come again.
  const Case cases[] = {{3, "RateUsButton", 1, 1}, {10, "CloseButton", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.button);
    StartLevel(c.level);
    FinishLevel();
    // The level is already in its Result state while the prompt is up; IsResultAvailable is what
    // holds the result screen back.
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
    ASSERT_EQ(Screen(), ScreenTypes::RateUs);
    EXPECT_FALSE(CurrentLevel()->IsResultAvailable()) << "the result waits for the prompt";
    ASSERT_TRUE(Click(c.button));
    EXPECT_TRUE(CurrentLevel()->IsResultAvailable());
    ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Result; })) << "then the result";
    EXPECT_EQ(Saves::IsRateUsShown().Value(), c.ratedAfter);
    ASSERT_EQ(Opened().size(), c.opened);
    if (c.opened) {
      // rfind with position 0 can match only at the start, so a result of 0 means the address
      // begins with this prefix.
      EXPECT_EQ(Opened()[0].rfind("https://play.google.com/", 0), 0u) << Opened()[0];
      EXPECT_EQ(session->Report()["rateUs"]["opened"][0], Opened()[0]);
    }
    // The second case expects no opened page after the first opened one, so the list must not
    // carry over between runs.
    session.reset();
  }
}

TEST_F(LevelEndTest, NoPromptOnOtherLevelsOrAfterRating) {
  struct Case {
    int level, rated;
  };
  // Levels 4 and 11 are not prompt levels. Level 10 is, but its stored rating of 1 suppresses the
  // prompt.
  for (const Case& c : {Case{4, 0}, Case{11, 0}, Case{10, 1}}) {
    SCOPED_TRACE(std::to_string(c.level) + " rated " + std::to_string(c.rated));
    StartLevel(c.level, c.rated);
    FinishLevel();
    EXPECT_EQ(Screen(), ScreenTypes::Result) << "straight to the result";
    EXPECT_TRUE(CurrentLevel()->IsResultAvailable());
    session.reset();
  }
}

namespace {

class PopupTest : public test::GameTest {
 protected:
  void SetUp() override {
    // The configuration has to be set before Boot, which starts the session with it.
    configure = [](SessionOptions& o) {
      o.ads = *DesktopAdSettings::ForMode("no-connection");
      o.reachability = InternetReachability::NotReachable;
    };
    Boot();
    Frames(60);
    popup = GUISystemMesssageController::Instance();
    ASSERT_NE(popup, nullptr);
  }
  // Asks for a video through the manager, so the failure reaches the popup by the game's own path.
  // The callback counts every completion, whatever result it is given.
  void TryVideo() {
    AdvertisingManager::Instance()->ShowRewarded("Result", [this](bool) { ++completions; });
    Frames(1);
  }
  GUISystemMesssageController* popup = nullptr;
  int completions = 0;
};

}  // namespace

TEST_F(PopupTest, AFailedVideoIsExplainedForTwoSecondsAndAMessageMeanwhileIsDropped) {
  EXPECT_FALSE(popup->IsVisible()) << "hidden until something fails";
  TryVideo();
  EXPECT_EQ(popup->LastMessage(), "NO INTERNET CONNECTION");
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(popup->IsBusy());
  const nlohmann::json report = session->Report()["popup"];
  EXPECT_EQ(report["text"], "NO INTERNET CONNECTION");
  EXPECT_EQ(report["visible"], true);

  Frames(60);
  // Raised directly while the first message is still up, with a different kind, so a replaced text
  // would show as well as a raised count.
  AdvertisingManager::OnRewardedShowFailed.Raise(RewardedFailedType::NoVideoAvailable);
  EXPECT_EQ(popup->ShownCount(), 1) << "one message at a time";
  EXPECT_EQ(popup->LastMessage(), "NO INTERNET CONNECTION");

  // With the frame in TryVideo and the 60 above, this makes 122 frames, just over two seconds at
  // 60 a second.
  Frames(61);  // past the two seconds: the popup fades
  EXPECT_FALSE(popup->IsBusy());
  // Busy ends before the popup is hidden: the fade still has to run, and these frames cover it.
  Frames(30);
  EXPECT_FALSE(popup->IsVisible());
  AdvertisingManager::OnRewardedShowFailed.Raise(RewardedFailedType::NoVideoAvailable);
  EXPECT_EQ(popup->LastMessage(), "NO VIDEO AVAILABLE");
  // Two and not three: the message dropped earlier was not queued for later.
  EXPECT_EQ(popup->ShownCount(), 2);
  EXPECT_EQ(completions, 0) << "a video that was never shown never completes";
}

// An unknown kind still counts as a shown message; only its text is empty.
TEST_F(PopupTest, AFailureOfNoKnownKindShowsAnEmptyPopup) {
  AdvertisingManager::OnRewardedShowFailed.Raise(RewardedFailedType::None);
  Frames(1);
  EXPECT_EQ(popup->LastMessage(), "");
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(popup->ShownCount(), 1);
}
