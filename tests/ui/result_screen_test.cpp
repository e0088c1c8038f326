// The result screen through the real game: the count-up, the plain and the video claim, where the
// claim leads, and that a reward is paid once whatever the player or the ad service does, even
// when the game is killed in the middle of paying it.
#include "ui/result_screen.h"
#include "boot/script_runner.h"
#include "core/level.h"
#include "model/saves/reward_claim.h"
#include "model/saves/saves.h"
#include "platform/services/house_video_surface.h"
#include "services/advertising_manager.h"
#include "support/game_harness.h"
#include "support/saves_fixture.h"
#include "ui/gui_result_progress.h"
#include "ui/gui_system_message_controller.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace sw;

namespace {

class ProgressDisplayTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* root = GameObject::CreateWith<RectTransform>("Progress");
    GameObject* bar = GameObject::CreateWith<RectTransform>("Bar", root->transform());
    GameObject* label = GameObject::CreateWith<RectTransform>("Label", root->transform());
    text = label->AddComponent<Text>();
    display = root->AddComponent<GUIResultProgress>();
    display->_sliderRectTransform =
        static_cast<RectTransform*>(bar->transform())->SelfRef(static_cast<RectTransform*>(bar->transform()));
    display->_progressLabel = text->SelfRef(text);
    display->_minRectSize = 10;
    display->_maxRectSize = 110;
    for (float f : {0.3f, 0.6f, 0.9f}) {
      GameObject* star = GameObject::Create("Star", root->transform());
      display->_starInfos.push_back({star->ref(), f});
    }
    Step();
  }
  /// Labels seen, one per frame, until the count ends.
  std::vector<std::string> Run(float target, float duration) {
    display->_showDuration = duration;
    display->Activate(target);
    std::vector<std::string> seen{text->text()};
    for (int i = 0; i < 600 && display->IsAnimating(); ++i) {
      Step();
      seen.push_back(text->text());
    }
    return seen;
  }
  GUIResultProgress* display = nullptr;
  Text* text = nullptr;
};

}  // namespace

TEST_F(ProgressDisplayTest, CountsUpLightingTheStarsItPassesAndEndsOnTheTruncatedTarget) {
  struct Case {
    float target, duration;
    const char* final;
    int stars;
  };
  const Case cases[] = {
      {0.87f, 1.5f, "87%", 2},   // 0.3 and 0.6 light during the count, 0.9 stays dark
      {0.999f, 1.0f, "99%", 3},  // never 100% short of the whole target
      {0.9f, 1.0f, "90%", 2},    // a star at exactly the target is not reached by the count
      {0.5f, 0.0f, "50%", 0},    // no count: only the final label, the bar stays at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + " over " + std::to_string(c.duration));
    display->gameObject()->SetActive(false);
    display->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "0%") << "reset on showing";
    EXPECT_EQ(display->LitStars(), 0);
    std::vector<std::string> seen = Run(c.target, c.duration);
    EXPECT_EQ(seen.back(), c.final);
    int last = -1;
    for (const std::string& label : seen) {
      const int percent = std::stoi(label);
      EXPECT_GE(percent, last) << "the count only goes up";
      EXPECT_LT(percent, 100);
      last = percent;
    }
    if (c.duration > 0) {
      EXPECT_EQ(seen[0], "0%") << "the count starts in the frame of the call";
      EXPECT_LE(std::stoi(seen[seen.size() - 2]), std::stoi(c.final))
          << "the count stops at or just short of the target";
      EXPECT_GT(display->BarWidth(), 10.0f);
    } else {
      EXPECT_EQ(seen.size(), 1u);
      EXPECT_FLOAT_EQ(display->BarWidth(), 0.0f) << "not even the bar's minimum";
    }
    EXPECT_EQ(display->LitStars(), c.stars);
  }
}

namespace {

class ResultTest : public test::GameTest {
 protected:
  void Start(int currentLevel = 1, int keys = 0, std::optional<int> level = std::nullopt, const char* ads = "ok") {
    configure = [this, level, ads](SessionOptions& o) {
      if (!dataOverride.empty()) o.dataDir = dataOverride;
      o.startLevel = level;
      o.ads = *DesktopAdSettings::ForMode(ads);
      o.reachability = std::string(ads) == "no-connection" ? InternetReachability::NotReachable
                                                           : InternetReachability::ReachableViaLocalAreaNetwork;
    };
    Boot({{"current_level_key", std::to_string(currentLevel)},
          {"CHEST_KEYS_COUNT_KEY", std::to_string(keys)},
          {"IS_RATE_US_SHOWN_KEY", "1"}});
    if (Screen() == ScreenTypes::Main) {
      ASSERT_TRUE(Click("PlayButton"));
      WaitForCoverToLift();
    }
    ASSERT_EQ(Screen(), ScreenTypes::Game);
    Down({540, 1000});
    Frames(150);
    Up({540, 1000});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click("FinishButton"));
    ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Result; }));
    result = dynamic_cast<ResultScreen*>(Gui()->ActiveScreen());
    ASSERT_NE(result, nullptr);
    reward = result->Reward();
    ASSERT_GT(reward, 0);
    soft = Saves::SoftCurrency().Value();
  }
  /// Stands in for the chest room or the gift, so where the claim leads can be seen.
  void AddScreen(ScreenTypes type) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Stand-in", Gui()->transform());
    auto* s = go->AddComponent<GUIScreen>();
    s->SetScreenType(type);
    go->SetActive(false);
    Gui()->_screens.push_back(s->SelfRef(s));
  }
  nlohmann::json Report() { return session->Report(); }
  ResultScreen* result = nullptr;
  int reward = 0;
  int soft = 0;
  /// A data folder of the case's own (the kill test runs several installs in one test).
  std::filesystem::path dataOverride;
};

}  // namespace

TEST_F(ResultTest, ShowsTheTierAndPaysItOncePlainAdvancingTheLevel) {
  Start(1);
  const nlohmann::json r = Report()["resultScreen"];
  EXPECT_EQ(r["income"], "+" + std::to_string(reward));
  EXPECT_EQ(r["adsIncome"], std::to_string(reward * 3));
  EXPECT_EQ(r["claimed"], false);
  Frames(120);
  EXPECT_EQ(Report()["resultScreen"]["counting"], false) << "counted up within its second and a half";
  AddScreen(ScreenTypes::Gift);
  result->ClaimRewardButtonHandler();
  result->ClaimRewardButtonHandler();  // a double press
  result->ClaimAdsRewardButtonHandler();
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward) << "paid once";
  EXPECT_EQ(Saves::CurrentLevel().Value(), 2);
  EXPECT_EQ(Screen(), ScreenTypes::Gift) << "fewer than three keys: the gift";
  EXPECT_EQ(Report()["soft"]["balance"], soft + reward);
  EXPECT_EQ(Report()["soft"]["pendingClaim"], false);
}

TEST_F(ResultTest, ThreeKeysLeadToTheChestRoomAndAReplayPaysWithoutAdvancing) {
  Start(5, 3, 2);
  AddScreen(ScreenTypes::ChestRoom);
  AddScreen(ScreenTypes::Gift);
  ASSERT_TRUE(Click("ClaimButton"));
  EXPECT_EQ(Screen(), ScreenTypes::ChestRoom);
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward);
  EXPECT_EQ(Saves::CurrentLevel().Value(), 5) << "level 2 replayed: the counter stays";
}

TEST_F(ResultTest, WithoutTheNextScreenTheGameGoesOnToTheNextLevel) {
  Start(1);
  ASSERT_TRUE(Click("ClaimButton"));
  ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Main && !Gui()->IsTransactionShown() && CurrentLevel(); }));
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 2);
}

TEST_F(ResultTest, AWatchedVideoPaysTheMultipliedRewardOnceAndAnAbortedOneNothing) {
  Start(1);
  AddScreen(ScreenTypes::Gift);
  Frames(90);  // the first video has loaded
  ScriptRunner runner(*session, DT);
  // Given up three seconds in: nothing paid, the screen as it was.
  ASSERT_TRUE(Click("ClaimAdsButton"));
  EXPECT_TRUE(result->IsWaitingForVideo());
  result->ClaimRewardButtonHandler();  // reached past the video: ignored while it plays
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"wait": 3}, {"houseVideo": "close"}, {"wait": 2}])")).ok);
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft);
  EXPECT_EQ(Screen(), ScreenTypes::Result);
  EXPECT_FALSE(result->IsClaimed());
  // Watched to the end: three times the tier.
  ASSERT_TRUE(Click("ClaimAdsButton"));
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"houseVideo": "watch"}])")).ok);
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + 3 * reward);
  EXPECT_EQ(Saves::CurrentLevel().Value(), 2);
  EXPECT_EQ(Screen(), ScreenTypes::Gift);
  result->ClaimRewardButtonHandler();
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + 3 * reward) << "nothing after the claim";
}

TEST_F(ResultTest, WithoutAConnectionThePopupExplainsAndNothingIsPaid) {
  Start(1, 0, std::nullopt, "no-connection");
  ASSERT_TRUE(Click("ClaimAdsButton"));
  EXPECT_EQ(GUISystemMesssageController::Instance()->LastMessage(), "NO INTERNET CONNECTION");
  EXPECT_EQ(Report()["popup"]["text"], "NO INTERNET CONNECTION");
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft);
  EXPECT_FALSE(result->IsWaitingForVideo()) << "both buttons stay usable";
  ASSERT_TRUE(Click("ClaimButton"));
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward) << "the plain claim still pays";
}

namespace {
class RewardClaimEntry : public test::SavesTest {};
}  // namespace

TEST_F(RewardClaimEntry, OnlyWellFormedClaimsWithinTheValuesRangesAreReadAndRecoveryIsOnce) {
  const RewardClaim::Targets t{120, 3, 7};
  EXPECT_EQ(RewardClaim::Decode(RewardClaim::Encode(t)), t);
  for (const char* bad : {"", "claim:", "claim:1:2", "claim:1:2:3:4", "claim:a:2:3", "claim:1:2:3 ", "claim:-5:0:1",
                          "claim:1:9:1", "pay:1:2:3", "claim:1:2:99999999999"})
    EXPECT_FALSE(RewardClaim::Decode(bad).has_value()) << bad;

  EXPECT_FALSE(RewardClaim::RecoverPending()) << "nothing pending";
  Saves::PendingRewardClaim().SetValue(RewardClaim::Encode(t));
  EXPECT_TRUE(RewardClaim::RecoverPending());
  EXPECT_EQ(Saves::SoftCurrency().Value(), 120);
  EXPECT_EQ(Saves::ChestKeysCount().Value(), 3);
  EXPECT_EQ(Saves::CurrentLevel().Value(), 7);
  EXPECT_FALSE(RewardClaim::RecoverPending()) << "finished once";

  Saves::PendingRewardClaim().SetValue("claim:garbage");
  EXPECT_TRUE(RewardClaim::RecoverPending());
  EXPECT_EQ(Saves::SoftCurrency().Value(), 120) << "a damaged entry pays nothing";
  EXPECT_TRUE(Saves::PendingRewardClaim().Value().empty());

  const RewardClaim::Targets paid = RewardClaim::Pay(30, std::nullopt, true);
  EXPECT_EQ(paid, (RewardClaim::Targets{150, 3, 8}));
  EXPECT_EQ(Saves::SoftCurrency().Value(), 150);
  EXPECT_TRUE(Saves::PendingRewardClaim().Value().empty());
}

namespace {

class ClaimKillTest : public ResultTest {
 protected:
  void SetUp() override { persistentPrefs = true; }
  test::TempDir installs;
};

}  // namespace

TEST_F(ClaimKillTest, AKillAtAnyStepOfEitherClaimPaysOnceOrNotAtAll) {
  // The reward the level pays, from a run that is not killed.
  dataOverride = installs.Path() / "reference";
  Start(1);
  const int tier = reward;
  session.reset();
  struct Case {
    const char* path;    // "plain" or "video"
    const char* killAt;  // a claim step, or "video" while the video plays
    bool paid;
  };
  const Case cases[] = {
      {"plain", "journal", true}, {"plain", "soft", true}, {"plain", "keys", true},
      {"plain", "level", true},   {"plain", "done", true}, {"video", "video", false},
      {"video", "journal", true}, {"video", "soft", true}, {"video", "level", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " killed at " + c.killAt);
    dataOverride = installs.Path() / std::to_string(n++);
    const std::string killAt = c.killAt;
    const bool video = std::string(c.path) == "video";
    EXPECT_EXIT(
        {
          Start(1);
          RewardClaim::StepHookForTests = [killAt](std::string_view step) {
            if (step == killAt) std::raise(SIGKILL);
          };
          if (video) {
            Frames(90);
            Click("ClaimAdsButton");
            if (killAt == "video") {
              Frames(60);
              std::raise(SIGKILL);
            }
            ScriptRunner(*session, DT).Run(nlohmann::json::parse(R"([{"houseVideo": "watch"}])"));
          } else {
            Click("ClaimButton");
          }
          std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The next run of the same install.
    configure = [this](SessionOptions& o) { o.dataDir = dataOverride; };
    Boot({{"IS_RATE_US_SHOWN_KEY", "1"}});
    const int balance = Saves::SoftCurrency().Value();
    const int level = Saves::CurrentLevel().Value();
    if (c.paid) {
      EXPECT_EQ(balance, (video ? 3 : 1) * tier) << "a reward the run began to pay is paid, once";
      EXPECT_EQ(level, 2) << "and the level advanced with it";
    } else {
      EXPECT_EQ(balance, 0);
      EXPECT_EQ(level, 1) << "the level can be played and claimed again";
    }
    EXPECT_TRUE(Saves::PendingRewardClaim().Value().empty());
    session.reset();
  }
}
