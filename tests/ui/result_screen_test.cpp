// The result screen through the real game: the count-up, the plain and the video claim, where the
// claim leads, and that a reward is paid once whatever the player or the ad service does, even
// when the game is killed in the middle of paying it.
#include "ui/result_screen.h"
#include "boot/script_runner.h"
#include "core/level.h"
#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "platform/services/house_video_surface.h"
#include "services/advertising_manager.h"
#include "support/game_harness.h"
#include "support/saves_fixture.h"
#include "ui/gui_result_progress.h"
#include "ui/gui_system_message_controller.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
  result->ClaimRewardButtonHandler();
  result->ClaimRewardButtonHandler();  // a double press
  result->ClaimAdsRewardButtonHandler();
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward) << "paid once";
  EXPECT_EQ(Saves::CurrentLevel().Value(), 2);
  EXPECT_EQ(Screen(), ScreenTypes::Gift) << "fewer than three keys: the gift";
  EXPECT_EQ(Report()["soft"]["balance"], soft + reward);
}

TEST_F(ResultTest, ThreeKeysLeadToTheChestRoomAndAReplayPaysWithoutAdvancing) {
  Start(5, 3, 2);
  ASSERT_TRUE(Click("ClaimButton"));
  EXPECT_EQ(Screen(), ScreenTypes::ChestRoom);
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward);
  EXPECT_EQ(Saves::CurrentLevel().Value(), 5) << "level 2 replayed: the counter stays";
}

TEST_F(ResultTest, TheClaimGoesOnThroughTheGiftToTheNextLevel) {
  Start(1);
  ASSERT_TRUE(Click("ClaimButton"));
  ASSERT_EQ(Screen(), ScreenTypes::Gift);
  ASSERT_TRUE(RunUntil([this] { return HasButton("ContinueButton"); }));
  ASSERT_TRUE(Click("ContinueButton"));
  ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Main && !Gui()->IsTransactionShown() && CurrentLevel(); }));
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 2);
  EXPECT_EQ(Saves::SoftCurrency().Value(), soft + reward) << "paid once on the way";
}

TEST_F(ResultTest, AWatchedVideoPaysTheMultipliedRewardOnceAndAnAbortedOneNothing) {
  Start(1);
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

class ClaimKillTest : public ResultTest {
 protected:
  void SetUp() override { persistentPrefs = true; }
  test::TempDir installs;
};

}  // namespace

TEST_F(ClaimKillTest, AKillAfterAnyWriteOfEitherClaimPaysOnceOrNotAtAll) {
  // The reward the level pays, from a run that is not killed.
  dataOverride = installs.Path() / "reference";
  Start(1);
  const int tier = reward;
  session.reset();
  // Plays to the claim in a child process that kills itself (no clean-up) right after the n-th
  // write of the claim, or while the video plays (n = 0); true when it was killed, false when the
  // claim made fewer writes and ended by itself.
  int run = 0;
  auto killedAfterWrite = [&](bool video, int n) {
    dataOverride = installs.Path() / std::to_string(run++);
    const pid_t pid = fork();
    if (pid == 0) {
      Start(1);
      int writes = 0;
      RewardClaims::AfterWrite = [&writes, n](std::string_view) {
        if (++writes == n) ::raise(SIGKILL);
      };
      if (video) {
        Frames(90);
        Click("ClaimAdsButton");
        if (n == 0) {
          Frames(60);
          ::raise(SIGKILL);
        }
        ScriptRunner(*session, DT).Run(nlohmann::json::parse(R"([{"houseVideo": "watch"}])"));
      } else {
        Click("ClaimButton");
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  // The next run of the same install.
  auto restart = [&](bool video, bool paid) {
    configure = [this](SessionOptions& o) { o.dataDir = dataOverride; };
    Boot({{"IS_RATE_US_SHOWN_KEY", "1"}});
    if (paid) {
      EXPECT_EQ(Saves::SoftCurrency().Value(), (video ? 3 : 1) * tier) << "a reward the run began to pay is paid, once";
      EXPECT_EQ(Saves::CurrentLevel().Value(), 2) << "and the level advanced with it";
    } else {
      EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
      EXPECT_EQ(Saves::CurrentLevel().Value(), 1) << "the level can be played and claimed again";
    }
    session.reset();
  };
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "plain");
    if (video) {
      SCOPED_TRACE("killed while the video plays");
      ASSERT_TRUE(killedAfterWrite(true, 0));
      restart(true, false);
    }
    int n = 1;
    for (; n < 20 && killedAfterWrite(video, n); ++n) {
      SCOPED_TRACE("killed after write " + std::to_string(n));
      restart(video, true);
    }
    EXPECT_GT(n, 3) << "the claim file, the coins and the level each make a write";
    EXPECT_LT(n, 20) << "the claim never ended";
    restart(video, true);
  }
}
