// Every way the chest room and the gift pay, killed after each write the payment makes: the next
// start finds the prize paid exactly once, with everything it cost, or not paid and nothing spent.
// Each run is a child process that plays up to the claim and kills itself (SIGKILL, no clean-up)
// at the chosen write; the parent then starts the game on what the child left.
#include "meta/rewards_fixture.h"
#include "model/chest_room_visit.h"
#include "model/reward_claim.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

using namespace sw;

namespace {

class RewardKill : public test::RewardsTest {
 protected:
  void SetUp() override { persistentPrefs = true; }
  void TearDown() override {
    RewardClaims::AfterWrite = nullptr;
    test::RewardsTest::TearDown();
  }

  /// Plays `body` in a child that kills itself right after the n-th write of the claim that
  /// `body` arms. True when it was killed; false when the claim made fewer writes and the child
  /// ended by itself (every kill point has been tried).
  bool KilledAfterWrite(int n, const std::function<void(const std::function<void()>& arm)>& body) {
    std::filesystem::remove_all(dataDir.Path());
    std::filesystem::create_directories(dataDir.Path());
    const pid_t pid = fork();
    if (pid == 0) {
      // The child inherits the parent's record of failures: only its own count.
      const bool failedBefore = HasFailure();
      int writes = 0;
      body([&writes, n] {
        RewardClaims::AfterWrite = [&writes, n](std::string_view) {
          if (++writes == n) ::raise(SIGKILL);
        };
      });
      _exit(HasFailure() && !failedBefore ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed before its claim";
    return false;
  }

  /// Starts the game on what the child left (paying what it left unpaid), checks, and starts it
  /// once more: a second start changes nothing.
  void Restart(const std::function<void()>& check) {
    BootRewards();
    check();
    EndRun();
    BootRewards();
    check();
    EndRun();
  }

  static int PrizeCoins(const std::string& id) {
    auto* prize = dynamic_cast<ChestRoomRewardCoins*>(ChestRoomController::Instance()->FindReward(id));
    return prize ? prize->_coins : 0;
  }
  static bool Owned(const std::string& id) {
    ShopItemSettings* item = StoreController::Instance()->GetItemById(id);
    return item && StoreController::Instance()->IsItemBought(id, item->GetShopCategory());
  }

  /// From the start to the chest room after a level, its chests shown.
  void EnterTheChestRoom(const std::vector<std::pair<std::string, std::string>>& prefs) {
    BootRewards(prefs);
    GoOn();
    ChestsAppear();
  }
  /// From the start to the gift after a level, the skin three quarters won and filling up.
  void ReachTheFilledGift() {
    BootRewards({{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "0.75"}, {"CURRENT_GIFT_ITEM_ID_KEY", "spool_royal"}});
    GoOn();
    RunUntil([] { return Gift()->IsFilled(); });
  }

  /// Tries every kill point of one claim path; checks that both outcomes are reached.
  void EveryKillPoint(const std::function<void(const std::function<void()>& arm)>& body,
                      const std::function<bool()>& paid) {
    int before = 0, after = 0, n = 1;
    for (; n < 20 && KilledAfterWrite(n, body); ++n) {
      SCOPED_TRACE("killed after write " + std::to_string(n));
      Restart([&] { (paid() ? after : before) += 1; });
    }
    EXPECT_LT(n, 20) << "the claim never ended";
    EXPECT_GT(n, 2) << "the claim made fewer writes than it pays for";
    // Killed right after the claim was written, it is paid at the next start.
    EXPECT_GT(after, 0);
    // The child that was not killed paid as well.
    Restart([&] { EXPECT_TRUE(paid()); });
    EXPECT_EQ(before, 0) << "the claim file comes first: once anything is written the prize is the player's";
  }
};

constexpr int START_COINS = 1000;

TEST_F(RewardKill, AChestOfCoinsSpendsItsKeyAndPaysOnce) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        EnterTheChestRoom({{"CHEST_KEYS_COUNT_KEY", "3"}, {"soft_currency_key", std::to_string(START_COINS)}});
        arm();
        OpenChest(4);
      },
      [] {
        const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
        EXPECT_TRUE(visit);
        if (!visit) return false;
        const bool paid = visit->CurrentAttempt() == 1;
        EXPECT_EQ(Keys(), paid ? 2 : 3);
        EXPECT_EQ(Coins(), START_COINS + (paid ? PrizeCoins(visit->_prizes[0]) : 0));
        if (paid) {
          EXPECT_EQ(visit->_openedChests, std::vector<int>{3});
        }
        return paid;
      });
}

TEST_F(RewardKill, AChestWithTheMainPrizeGivesTheSkinWithItsKey) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        EnterTheChestRoom({{"CHEST_KEYS_COUNT_KEY", "3"}, {"soft_currency_key", std::to_string(START_COINS)}});
        OpenChest(1);
        OpenChest(2);
        arm();
        OpenChest(9);
      },
      [] {
        const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
        EXPECT_TRUE(visit);
        if (!visit) return false;
        const bool paid = visit->CurrentAttempt() == 3;
        EXPECT_EQ(Keys(), paid ? 0 : 1);
        EXPECT_EQ(Owned("thread_silver"), paid);
        if (paid) {
          EXPECT_EQ(StoreController::Instance()->GetSelected(ShopCategory::Thread)->Id(), "thread_silver");
        }
        EXPECT_EQ(Coins(), START_COINS + PrizeCoins(visit->_prizes[0]) + PrizeCoins(visit->_prizes[1]));
        return paid;
      });
}

TEST_F(RewardKill, TheKeysOfAWatchedVideoArriveOnce) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        EnterTheChestRoom({{"CHEST_KEYS_COUNT_KEY", "3"}});
        for (int chest : {1, 2, 3}) OpenChest(chest);
        VideoLoaded();
        Click("AddKeysButton");
        arm();
        VideoEnds(true);
      },
      [] {
        const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
        EXPECT_TRUE(visit && visit->CurrentAttempt() == 3);
        return Keys() == 3;
      });
}

TEST_F(RewardKill, LeavingTheRoomMovesItsNumberOnOnce) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        EnterTheChestRoom({{"CHEST_KEYS_COUNT_KEY", "3"}});
        for (int chest : {1, 2, 3}) OpenChest(chest);
        arm();
        Click("NoButton");
      },
      [] {
        const bool left = Saves::ChestRoomVisit().Value().empty();
        EXPECT_EQ(Saves::ChestRoomNumber().Value(), left ? 1 : 0);
        EXPECT_EQ(Keys(), 0);
        return left;
      });
}

TEST_F(RewardKill, TheGiftTakenForAVideoIsGivenOnceWithItsProgressReset) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        ReachTheFilledGift();
        VideoLoaded();
        Click("YesButton");
        arm();
        VideoEnds(true);
      },
      [] {
        const bool paid = Owned("spool_royal");
        EXPECT_NEAR(Saves::CurrentGiftItemProgress().Value(), paid ? 0.0 : 0.75, 1e-6);
        EXPECT_EQ(Saves::CurrentGiftItemId().Value() == "spool_royal", !paid);
        EXPECT_FALSE(Saves::CurrentGiftItemId().Value().empty()) << "the store chooses the next gift at start";
        return paid;
      });
}

TEST_F(RewardKill, ADeclinedGiftGoesWithItsProgress) {
  EveryKillPoint(
      [this](const std::function<void()>& arm) {
        ReachTheFilledGift();
        arm();
        Click("NoButton");
      },
      [] {
        // The next gift is drawn again from the skins left, so it may be the same one.
        const bool declined = Saves::CurrentGiftItemProgress().Value() < 0.5;
        EXPECT_NEAR(Saves::CurrentGiftItemProgress().Value(), declined ? 0.0 : 0.75, 1e-6);
        if (!declined) {
          EXPECT_EQ(Saves::CurrentGiftItemId().Value(), "spool_royal");
        }
        EXPECT_FALSE(Saves::CurrentGiftItemId().Value().empty());
        EXPECT_FALSE(Owned("spool_royal"));
        return declined;
      });
}

}  // namespace
