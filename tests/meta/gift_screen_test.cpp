// The gift screen through the whole game: the fill, the stored progress, taking the gift for a
// video and declining it.
#include "meta/rewards_fixture.h"

#include <gtest/gtest.h>

using namespace sw;
using nlohmann::json;

namespace {

class GiftTest : public test::RewardsTest {
 protected:
  // Boots with the given progress already stored and goes on to the gift screen, where one step of
  // 0.25 is added. Without an item no gift id is passed to the boot. A failed ASSERT in here ends
  // only this helper, not the test that called it.
  void ShowGift(double progress, const std::string& item = "") {
    std::vector<std::pair<std::string, std::string>> prefs = {
        {"CURRENT_GIFT_ITEM_PROGRESS_KEY", std::to_string(progress)}};
    if (!item.empty()) prefs.push_back({"CURRENT_GIFT_ITEM_ID_KEY", item});
    BootRewards(prefs);
    GoOn();
    ASSERT_EQ(Screen(), ScreenTypes::Gift);
  }
  // Waits for the screen's own flag instead of a fixed number of frames, so the checks after it do
  // not depend on how long the fill takes.
  void WaitForFill() {
    ASSERT_TRUE(RunUntil([] { return Gift()->IsFilled(); }));
  }
  static double Progress() { return Saves::CurrentGiftItemProgress().Value(); }
  static std::string GiftId() { return Saves::CurrentGiftItemId().Value(); }
  // An id the store does not know counts as not owned; the lookup also supplies the category that
  // IsItemBought needs.
  static bool Owned(const std::string& id) {
    ShopItemSettings* item = StoreController::Instance()->GetItemById(id);
    return item && StoreController::Instance()->IsItemBought(id, item->GetShopCategory());
  }
};

TEST_F(GiftTest, OneResultFillsByAStepAndTheProgressIsStoredAtOnce) {
  struct Case {
    double stored;
    const char* percent;
    bool complete;
  };
  // Each case adds one step: 0.5 becomes 0.75 and offers only the way on, while 0.75 reaches 1.0
  // and offers yes or no.
  for (const Case c : {Case{0.0, "25%", false}, Case{0.5, "75%", false}, Case{0.75, "100%", true}}) {
    SCOPED_TRACE(c.stored);
    ShowGift(c.stored, "spool_royal");
    // Written before the fill shows it, unless the gift is complete and waits for a choice.
    EXPECT_NEAR(Progress(), c.complete ? c.stored : c.stored + 0.25, 1e-6);
    Frames(20);
    // Sampled before the fill ends, so the label must not show its final text yet.
    const std::string halfway = Gift()->_percentLabel.Get()->text();
    EXPECT_NE(halfway, c.percent) << "the label counts up";
    WaitForFill();
    EXPECT_EQ(Gift()->_percentLabel.Get()->text(), c.percent);
    // The image's amount is the part still missing: a stored 0.5 ends at 1 - 0.75 = 0.25, a
    // complete gift at 0.
    EXPECT_NEAR(Gift()->_fillImage.Get()->fillAmount, 1 - std::min(1.0, c.stored + 0.25), 1e-6);
    EXPECT_EQ(HasButton("ContinueButton"), !c.complete);
    EXPECT_EQ(HasButton("YesButton"), c.complete);
    EXPECT_EQ(HasButton("NoButton"), c.complete);
    const json report = session->Report()["gift"];
    EXPECT_EQ(report["percent"], c.percent);
    EXPECT_EQ(report["choice"], c.complete);
    EXPECT_EQ(report["item"], "spool_royal");
    if (!c.complete) {
      ASSERT_TRUE(Click("ContinueButton"));
      WaitForCoverToLift();
      EXPECT_EQ(Screen(), ScreenTypes::Main);
      // Leaving must not add a second step to the one stored on arrival: 0.5 still reads 0.75
      // here.
      EXPECT_NEAR(Progress(), c.stored + 0.25, 1e-6);
    }
    EndRun();
  }
}

TEST_F(GiftTest, DecliningDiscardsTheGiftAndItsProgressAndChoosesAnother) {
  ShowGift(0.75, "spool_royal");
  WaitForFill();
  ASSERT_TRUE(Click("NoButton"));
  // Raised on the button's own event instead of through a tap, so a second press arrives even
  // while the screen is leaving.
  Gift()->_noButton.Get()->onClick.Raise();
  EXPECT_NEAR(Progress(), 0, 1e-9);
  EXPECT_FALSE(Owned("spool_royal"));
  EXPECT_FALSE(GiftId().empty());
  EXPECT_NE(GiftId(), "thread_silver") << "a skin reserved for a chest room is never the gift";
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  // Checked again after the transition, since leaving must not store a step for the new gift.
  EXPECT_NEAR(Progress(), 0, 1e-9);
}

TEST_F(GiftTest, AWatchedVideoGivesTheGiftOnceAndAnUnfinishedOneNothing) {
  ShowGift(0.75, "spool_royal");
  WaitForFill();
  // No video: nothing, the player may still choose.
  ASSERT_TRUE(Click("YesButton"));
  EXPECT_FALSE(Gift()->IsVideoPending());
  // Closed early: nothing.
  VideoLoaded();
  ASSERT_TRUE(Click("YesButton"));
  // Both presses arrive while the video is pending. The decline must be ignored too, or the gift
  // would be replaced before the video could pay it.
  Gift()->_yesButton.Get()->onClick.Raise();
  Gift()->_noButton.Get()->onClick.Raise();
  EXPECT_EQ(ads->shows.size(), 1u) << "a press during the video asks for no second one";
  VideoEnds(false);
  EXPECT_FALSE(Owned("spool_royal"));
  EXPECT_TRUE(HasButton("YesButton"));
  EXPECT_EQ(GiftId(), "spool_royal");
  // Watched: owned and selected, progress 0, a new gift; a duplicate close pays nothing more.
  VideoLoaded();
  ASSERT_TRUE(Click("YesButton"));
  // Counted before the video ends, so the later comparison shows that a skin gift brings no coins
  // with it.
  const int coins = Coins();
  VideoEnds(true);
  ads->Reward(unit);
  ads->Closed(unit);
  EXPECT_TRUE(Owned("spool_royal"));
  EXPECT_EQ(StoreController::Instance()->GetSelected(ShopCategory::Spool)->Id(), "spool_royal");
  EXPECT_NEAR(Progress(), 0, 1e-9);
  EXPECT_NE(GiftId(), "spool_royal");
  EXPECT_EQ(Coins(), coins);
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Main);
}

TEST_F(GiftTest, WithNoGiftSkinTheReplacementCoinsAreTheGift) {
  BootRewards({{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "0.75"}});
  StoreController* store = StoreController::Instance();
  for (ShopItemSettings* item : store->GetAllItems())
    if (item->GetDistributionType() == DistributionType::Chest) store->BuyItem(item->Id(), item->GetShopCategory());
  Saves::CurrentGiftItemId().SetValue("");
  // The gift on record was chosen while chest skins were still unowned, so the store has to choose
  // again now that none is left.
  store->CheckGiftItem();
  ASSERT_EQ(GiftId(), "");
  GoOn();
  ASSERT_EQ(Screen(), ScreenTypes::Gift);
  ASSERT_TRUE(Gift()->Reward());
  EXPECT_EQ(Gift()->Reward()->RewardId(), "coins_gift");
  WaitForFill();
  VideoLoaded();
  const int coins = Coins();
  ASSERT_TRUE(Click("YesButton"));
  VideoEnds(true);
  EXPECT_EQ(Coins(), coins + 300);
  EXPECT_NEAR(Progress(), 0, 1e-9);
}

TEST_F(GiftTest, ACompleteGiftLeftWithoutAChoiceIsCompleteAgainNextTime) {
  // Keeps the stored values across EndRun, so the second boot, which passes no prefs, finds what
  // the first run left.
  persistentPrefs = true;
  ShowGift(0.75, "spool_royal");
  WaitForFill();
  EndRun();
  BootRewards();
  // The completing step is not stored before a choice is made, so the next visit adds 0.25 to 0.75
  // again and reaches 100%.
  EXPECT_NEAR(Progress(), 0.75, 1e-6);
  GoOn();
  WaitForFill();
  EXPECT_TRUE(HasButton("YesButton"));
}

}  // namespace
