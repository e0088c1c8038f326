// The chest room through the whole game: the prize sequence, the keys, the video for more keys,
// leaving, and a visit that goes on after a restart.
#include "meta/rewards_fixture.h"
#include "model/chest_room_visit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace sw;
using nlohmann::json;

namespace {

class ChestRoom : public test::RewardsTest {};

std::vector<std::string> Ids(const std::vector<IChestRoomReward*>& rewards) {
  std::vector<std::string> ids;
  for (IChestRoomReward* r : rewards) ids.push_back(r ? r->RewardId() : "");
  return ids;
}

TEST_F(ChestRoom, TheDrawPlacesTheMainPrizeByRoomNumberAndRepeatsNoMinorPrize) {
  BootRewards();
  ChestRoomController* controller = ChestRoomController::Instance();
  ASSERT_TRUE(controller);
  // The first room: always the third chest. Later rooms: the fourth to sixth seven times in ten,
  // else the seventh to ninth.
  std::set<int> seen;
  int early = 0;
  const int DRAWS = 400;
  for (int room : {0, 1, 5}) {
    Saves::ChestRoomNumber().SetValue(room);
    for (int i = 0; i < (room == 0 ? 20 : DRAWS); ++i) {
      IChestRoomReward* major = nullptr;
      const std::vector<IChestRoomReward*> rewards = controller->GetRewards(major);
      ASSERT_EQ(rewards.size(), 9u);
      ASSERT_TRUE(major);
      const auto at = std::find(rewards.begin(), rewards.end(), major) - rewards.begin();
      EXPECT_EQ(std::count(rewards.begin(), rewards.end(), major), 1);
      if (room == 0) {
        EXPECT_EQ(at, 2);
        continue;
      }
      EXPECT_GE(at, 3);
      EXPECT_LE(at, 8);
      seen.insert(static_cast<int>(at));
      if (at <= 5) ++early;
      // Minor prizes come from one combination, none twice.
      std::vector<std::string> ids = Ids(rewards);
      ids.erase(ids.begin() + at);
      EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 8u);
      const std::string combination = ids[0].substr(0, ids[0].rfind('_'));
      for (const std::string& id : ids) EXPECT_EQ(id.rfind(combination, 0), 0u) << id;
    }
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8}));
  // 0.7 of 800 draws, well inside any plausible spread.
  EXPECT_GT(early, 480);
  EXPECT_LT(early, 640);
}

TEST_F(ChestRoom, TheMainPrizeIsTheForcedSkinThenAnyChestSkinThenTheFallback) {
  BootRewards();
  ChestRoomController* controller = ChestRoomController::Instance();
  StoreController* store = StoreController::Instance();
  // The catalogue forces the silver thread in room 0 and nothing in room 3.
  IChestRoomReward* major = nullptr;
  Saves::ChestRoomNumber().SetValue(0);
  controller->GetRewards(major);
  ASSERT_TRUE(major);
  EXPECT_EQ(major->RewardId(), "thread_silver");
  // Not when owned: a random chest skin, never the gift.
  store->BuyItem("thread_silver", ShopCategory::Thread);
  for (int i = 0; i < 30; ++i) {
    controller->GetRewards(major);
    ASSERT_TRUE(major);
    EXPECT_TRUE(major->Description().empty()) << major->RewardId();
    EXPECT_NE(major->RewardId(), "thread_silver");
    EXPECT_NE(major->RewardId(), Saves::CurrentGiftItemId().Value());
  }
  // Every chest skin owned: the fallback, shown with its text.
  for (ShopItemSettings* item : store->GetAllItems())
    if (item->GetDistributionType() == DistributionType::Chest) store->BuyItem(item->Id(), item->GetShopCategory());
  controller->GetRewards(major);
  ASSERT_TRUE(major);
  EXPECT_EQ(major->RewardId(), "coins_major");
  EXPECT_FALSE(major->Description().empty());
}

TEST_F(ChestRoom, ThreeKeysOpenThreeChestsAndTheThirdGivesTheFirstRoomsMainPrize) {
  BootRewards({{"CHEST_KEYS_COUNT_KEY", "3"}});
  GoOn();
  ASSERT_EQ(Screen(), ScreenTypes::ChestRoom);
  ChestRoomScreen* room = Room();
  ChestsAppear();
  const std::vector<IChestRoomReward*> rewards = room->Rewards();
  ASSERT_EQ(rewards.size(), 9u);
  EXPECT_EQ(rewards[2], room->MajorReward());
  EXPECT_EQ(room->MajorReward()->RewardId(), "thread_silver");

  int coins = Coins();
  for (int chest : {7, 1}) {
    ASSERT_TRUE(OpenChest(chest));
    // A second tap on an open chest pays nothing.
    ASSERT_TRUE(OpenChest(chest));
    auto* prize = dynamic_cast<ChestRoomRewardCoins*>(rewards[static_cast<std::size_t>(room->CurrentAttempt() - 1)]);
    ASSERT_TRUE(prize);
    coins += prize->_coins;
    EXPECT_EQ(Coins(), coins);
  }
  EXPECT_EQ(Keys(), 1);
  EXPECT_FALSE(HasButton("AddKeysButton"));
  ASSERT_TRUE(OpenChest(5));
  EXPECT_TRUE(StoreController::Instance()->IsItemBought("thread_silver", ShopCategory::Thread));
  EXPECT_EQ(StoreController::Instance()->GetSelected(ShopCategory::Thread)->Id(), "thread_silver");
  EXPECT_EQ(Keys(), 0);
  EXPECT_EQ(Coins(), coins);
  // Out of keys: a tap on a closed chest does nothing; the video and the way out are offered.
  ASSERT_TRUE(OpenChest(2));
  EXPECT_EQ(room->CurrentAttempt(), 3);
  EXPECT_TRUE(HasButton("AddKeysButton"));
  EXPECT_TRUE(HasButton("NoButton"));
  EXPECT_FALSE(HasButton("ContinueButton"));
  const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->_openedChests, (std::vector<int>{6, 0, 4}));
}

TEST_F(ChestRoom, VideosGiveThreeKeysUpToNineChestsAndOnlyForAnEarnedReward) {
  BootRewards({{"CHEST_KEYS_COUNT_KEY", "3"}, {"soft_currency_key", "0"}});
  GoOn();
  ChestsAppear();
  ChestRoomScreen* room = Room();
  for (int chest : {1, 2, 3}) ASSERT_TRUE(OpenChest(chest));

  // No video loaded: nothing changes, the buttons stay.
  ASSERT_TRUE(Click("AddKeysButton"));
  EXPECT_EQ(Keys(), 0);
  EXPECT_FALSE(room->IsVideoPending());
  EXPECT_TRUE(HasButton("AddKeysButton"));

  // Closed early: nothing; a press during the video and the leave button are ignored.
  VideoLoaded();
  ASSERT_TRUE(Click("AddKeysButton"));
  EXPECT_TRUE(room->IsVideoPending());
  ASSERT_EQ(ads->shows.size(), 1u);
  Room()->_addKeysButton.Get()->onClick.Raise();
  Room()->_noButton.Get()->onClick.Raise();
  EXPECT_EQ(ads->shows.size(), 1u);
  EXPECT_EQ(Screen(), ScreenTypes::ChestRoom);
  VideoEnds(false);
  EXPECT_EQ(Keys(), 0);
  EXPECT_TRUE(HasButton("AddKeysButton"));

  // Watched: three keys; a stray second close and a late reward pay nothing more.
  for (int round = 0; round < 2; ++round) {
    VideoLoaded();
    ASSERT_TRUE(Click("AddKeysButton"));
    VideoEnds(true);
    EXPECT_EQ(Keys(), 3);
    ads->Reward(unit);
    ads->Closed(unit);
    EXPECT_EQ(Keys(), 3);
    EXPECT_FALSE(HasButton("AddKeysButton"));
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(OpenChest(4 + round * 3 + k));
  }
  // Nine chests: no keys, no more videos, only the way on.
  EXPECT_EQ(room->CurrentAttempt(), 9);
  EXPECT_EQ(Keys(), 0);
  EXPECT_FALSE(HasButton("AddKeysButton"));
  EXPECT_FALSE(HasButton("NoButton"));
  EXPECT_TRUE(HasButton("ContinueButton"));
  const json report = session->Report()["chestRoom"];
  EXPECT_EQ(report["keysShown"], 0);
  EXPECT_EQ(report["opened"].size(), 9u);

  ASSERT_TRUE(Click("ContinueButton"));
  EXPECT_EQ(Saves::ChestRoomNumber().Value(), 1);
  EXPECT_EQ(Saves::ChestRoomVisit().Value(), "");
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Main);
}

TEST_F(ChestRoom, DecliningTheVideoLeavesAndTheNextVisitDrawsAgain) {
  BootRewards({{"CHEST_KEYS_COUNT_KEY", "3"}});
  GoOn();
  ChestsAppear();
  for (int chest : {1, 2, 3}) ASSERT_TRUE(OpenChest(chest));
  ASSERT_TRUE(Click("NoButton"));
  // A second press during the transition leaves once.
  Room()->_noButton.Get()->onClick.Raise();
  EXPECT_EQ(Saves::ChestRoomNumber().Value(), 1);
  EXPECT_EQ(Saves::ChestRoomVisit().Value(), "");
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  EXPECT_EQ(Saves::ChestRoomNumber().Value(), 1);
  Saves::ChestKeysCount().SetValue(3);
  GoOn();
  ChestsAppear();
  const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->_roomNumber, 1);
  EXPECT_EQ(visit->CurrentAttempt(), 0);
  EXPECT_GE(visit->_major, 3);
}

TEST_F(ChestRoom, AVisitCutShortGoesOnWithItsPrizesAfterARestart) {
  persistentPrefs = true;
  BootRewards({{"CHEST_KEYS_COUNT_KEY", "3"}});
  GoOn();
  ChestsAppear();
  const std::vector<std::string> prizes = Ids(Room()->Rewards());
  ASSERT_TRUE(OpenChest(8));
  ASSERT_TRUE(OpenChest(3));
  const int coins = Coins();
  EndRun();

  BootRewards();
  EXPECT_EQ(Keys(), 1);
  EXPECT_EQ(Coins(), coins);
  // One key, but a visit waits: "go on" leads back into it.
  GoOn();
  ASSERT_EQ(Screen(), ScreenTypes::ChestRoom);
  ChestsAppear();
  ChestRoomScreen* room = Room();
  EXPECT_EQ(Ids(room->Rewards()), prizes);
  EXPECT_EQ(room->CurrentAttempt(), 2);
  EXPECT_TRUE(room->Chests()[7]->IsOpen());
  EXPECT_TRUE(room->Chests()[2]->IsOpen());
  EXPECT_EQ(room->Chests()[7]->Reward()->RewardId(), prizes[0]);
  ASSERT_TRUE(OpenChest(5));
  EXPECT_TRUE(StoreController::Instance()->IsItemBought("thread_silver", ShopCategory::Thread));
  EXPECT_EQ(Saves::ChestRoomNumber().Value(), 0);
}

TEST_F(ChestRoom, GoingOnWithFewerThanThreeKeysShowsTheGift) {
  BootRewards({{"CHEST_KEYS_COUNT_KEY", "2"}});
  GoOn();
  EXPECT_EQ(Screen(), ScreenTypes::Gift);
}

TEST(ChestRoomVisitText, KeepsAWholeVisitAndRefusesAnythingElse) {
  ChestRoomVisit v;
  v._roomNumber = 4;
  v._major = 5;
  v._prizes = {"a", "b", "c", "d", "e", "spool_royal", "g", "", "i"};
  v._openedChests = {8, 0, 3};
  const std::optional<ChestRoomVisit> back = ChestRoomVisit::Decode(v.Encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->_roomNumber, 4);
  EXPECT_EQ(back->_major, 5);
  EXPECT_EQ(back->_prizes, v._prizes);
  EXPECT_EQ(back->_openedChests, v._openedChests);
  for (const char* bad : {"", "4", "4|5|a,b", "x|5|a,b,c,d,e,f,g,h,i|", "4|9|a,b,c,d,e,f,g,h,i|",
                          "4|5|a,b,c,d,e,f,g,h,i|9", "4|5|a,b,c,d,e,f,g,h,i|1,1", "4|5|a,b,c,d,e,f,g,h,i|1|2",
                          "-1|5|a,b,c,d,e,f,g,h,i|", "4|5|a,b,c,d,e,f,g,h,i,j|"})
    EXPECT_FALSE(ChestRoomVisit::Decode(bad)) << bad;
  EXPECT_TRUE(ChestRoomVisit::Decode("4|-1|a,b,c,d,e,f,g,h,i|"));
}

}  // namespace
