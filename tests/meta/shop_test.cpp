// The shop as a player meets it, through the real game: opened from the main screen, its tabs and
// pages, buying with the roulette, putting owned skins on, the preview, and every way of pressing
// at the wrong moment.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/spool_object.h"
#include "content/skins/spool_bodies.h"
#include "meta/gui_shop_category.h"
#include "meta/gui_shop_item.h"
#include "meta/gui_skin_group.h"
#include "meta/shop_scene_controller.h"
#include "meta/shop_screen.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/anim/animator.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/ui/rect_transform.h"
#include "stages/brush.h"
#include "support/game_harness.h"
#include "support/spool_body_probe.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

using namespace sw;
using nlohmann::json;
using test::FlangeOf;
using test::FlangeOfBody;

namespace {

// Plays the shop through the real game: boots with a chosen number of coins, taps buttons by name,
// runs frames, and checks what comes of it. What the player sees is read from the session's report
// as JSON, while coins, purchases and selected skins are also read from Saves and the
// StoreController, so that screen and model are checked against each other. A test calls
// BootOnMain, then OpenShop, then Tab when it needs another category. The helpers that go through
// Open work only while the shop is the active screen.
class ShopTest : public test::GameTest {
 protected:
  void BootOnMain(int coins) {
    // The saved level of 1 puts the player past the first level, so the game starts on the main
    // screen.
    Boot({{"current_level_key", "1"}, {"soft_currency_key", std::to_string(coins)}});
    ASSERT_EQ(Screen(), ScreenTypes::Main);
  }
  void OpenShop() {
    ASSERT_TRUE(Click("ShopButton"));
    // Waits for the transition to end as well as for the screen to change, so that later taps do
    // not fall into the middle of it.
    ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Shop && !Gui()->IsTransactionShown(); }));
    Frames(2);
  }
  void CloseShop() {
    ASSERT_TRUE(Click("CloseButton"));
    ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Main && !Gui()->IsTransactionShown(); }));
    Frames(2);
  }
  void Tab(const std::string& name) {
    ASSERT_TRUE(Click(name));
    Frames(1);
  }
  json ShopReport() { return session->Report()["shop"]; }
  json Preview() { return session->Report()["preview"]; }
  static StoreController* Store() { return StoreController::Instance(); }
  // Null when the active screen is not the shop. Otherwise it is the category of the tab now open,
  // so a pointer kept from before a tab change may belong to another tab.
  static GUIShopCategory* Open() {
    auto* screen = dynamic_cast<ShopScreen*>(Gui()->ActiveScreen());
    return screen ? screen->OpenCategory() : nullptr;
  }
  static std::vector<std::string> Ids(const json& cells) {
    std::vector<std::string> ids;
    for (const json& c : cells) ids.push_back(c["id"]);
    return ids;
  }
  // The report lists the cells of the current page, so a skin on another page of the same tab is
  // also "absent".
  static std::string StateOf(const json& shop, const std::string& id) {
    for (const json& c : shop["cells"])
      if (c["id"] == id) return c["state"];
    return "absent";
  }
  /// A finger dragged across the pages: leftwards goes to the next page.
  void Swipe(bool toNext) {
    GUISkinGroup* page = Open()->CurrentPage();
    ASSERT_NE(page, nullptr);
    const Rect r = static_cast<RectTransform*>(page->transform())->ScreenRect();
    const Vector2 from = r.center();
    Down(from);
    // The finger moves in one frame and lifts in a later one, so the page sees a drag before the
    // release.
    EventSystem::Enqueue({PointerAction::Move, 0, from + Vector2(toNext ? -120.0f : 120.0f, 0)});
    Frames(1);
    Up(from + Vector2(toNext ? -120.0f : 120.0f, 0));
  }
  void WaitForSlide() {
    ASSERT_TRUE(RunUntil([] { return !Open()->IsBusy(); }));
  }
  /// The roulette to its end, with the cell lit at each frame (one entry per change).
  std::vector<std::string> WatchRoulette() {
    std::vector<std::string> lit;
    // Stops after 200 frames even if the roulette does not end. The caller's checks then fail on
    // what was collected.
    for (int i = 0; i < 200 && Open()->IsOpenning(); ++i) {
      GUIShopItem* cell = Open()->LitCell();
      const std::string id = cell ? cell->Settings()->Id() : "";
      // A cell stays lit for several frames, so repeats are folded into one entry. Nothing is
      // lost, as the roulette does not light the same cell twice running: five lights give five
      // entries.
      if (!id.empty() && (lit.empty() || lit.back() != id)) lit.push_back(id);
      Frames(1);
    }
    return lit;
  }
  /// Leaves the category (by another tab, or by closing the shop) while the roulette runs.
  void LeaveDuringTheRoulette(bool close) {
    BootOnMain(1000);
    OpenShop();
    Tab("TabThread");
    ASSERT_TRUE(Click("BuyButton"));
    // Far enough in for the lights to be moving but short of their end, which the next check
    // confirms.
    Frames(20);
    ASSERT_EQ(ShopReport()["roulette"]["state"], "running");
    // The skin is settled when the purchase is made, not when the lights stop, so it can be noted
    // now and compared after leaving.
    const std::string pick = ShopReport()["roulette"]["pick"];
    if (close)
      CloseShop();
    else
      Tab("TabBrush");
    // Leaving completes the purchase at once: the skin is already on, without waiting out the
    // remaining lights.
    EXPECT_EQ(Store()->GetSelected(ShopCategory::Thread)->Id(), pick) << "put on at once";
    EXPECT_EQ(Saves::SoftCurrency().Value(), 800);
    Frames(120);  // the stopped roulette never lands a second time
    EXPECT_EQ(Store()->GetBuyCount(ShopCategory::Thread), 1);
    EXPECT_EQ(Store()->ItemsStorage()._boughtItems.size(), 4u) << "three starting skins and the one paid for";

    // The shop works again: the next purchase runs and charges the new price.
    if (close) OpenShop();
    Tab("TabThread");
    EXPECT_EQ(ShopReport()["roulette"]["state"], "idle");
    // One purchase has raised the price from 200 to 300, so the next one takes the coins from 800
    // to 500.
    EXPECT_EQ(ShopReport()["price"], 300);
    ASSERT_TRUE(Click("BuyButton"));
    WatchRoulette();
    EXPECT_EQ(Saves::SoftCurrency().Value(), 500);
    EXPECT_EQ(Store()->GetBuyCount(ShopCategory::Thread), 2);
  }
};

}  // namespace

TEST_F(ShopTest, EachTabShowsShopSkinsFirstSixToAPageThenTheChestPages) {
  BootOnMain(0);
  OpenShop();
  struct Case {
    const char* tab;
    const char* category;
    std::vector<std::string> shopPage;
    std::vector<std::string> chestPage;
  };
  // The thread tab has exactly six shop skins, a full page, and its chest skins still start a page
  // of their own. The other tabs have room left on the shop page, and the chest skin does not fill
  // it.
  const Case cases[] = {
      {"TabSpool", "spool", {"spool_classic", "spool_oak", "spool_toy", "spool_steel"}, {"spool_royal"}},
      {"TabThread",
       "thread",
       {"thread_sky", "thread_candy", "thread_twist", "thread_wool", "thread_rainbow", "thread_gold"},
       {"thread_glitter", "thread_silver"}},
      {"TabBrush", "brush", {"brush_classic", "brush_round", "brush_roller"}, {"brush_golden"}},
  };
  for (const Case& c : cases) {
    Tab(c.tab);
    json shop = ShopReport();
    EXPECT_EQ(shop["tab"], c.category);
    EXPECT_EQ(shop["pages"], 2) << c.tab;
    EXPECT_EQ(shop["dots"], 2) << c.tab;
    EXPECT_EQ(shop["pageKind"], "shop") << c.tab;
    EXPECT_EQ(Ids(shop["cells"]), c.shopPage) << c.tab;
    EXPECT_EQ(shop["cells"][0]["state"], "selected") << "the skin every player starts with";
    EXPECT_EQ(shop["cells"][1]["state"], "locked");
    // Opening a tab starts at its first page, so one swipe is enough to reach the chest page in
    // each case.
    Swipe(true);
    WaitForSlide();
    shop = ShopReport();
    EXPECT_EQ(shop["page"], 1);
    EXPECT_EQ(shop["pageKind"], "chest");
    EXPECT_EQ(Ids(shop["cells"]), c.chestPage) << c.tab;
    EXPECT_EQ(shop["cells"][0]["state"], "chest");
    EXPECT_FALSE(Open()->_shopLayouter.Get()->activeSelf()) << "no buy control on a chest page";
    EXPECT_TRUE(Open()->_chestLayouter.Get()->activeSelf());
  }
  // Only the open tab has pages and controls.
  int withPages = 0;
  for (const auto& c : dynamic_cast<ShopScreen*>(Gui()->ActiveScreen())->_categories)
    withPages += c.Get()->Pages().empty() ? 0 : 1;
  EXPECT_EQ(withPages, 1);
}

TEST_F(ShopTest, ManyChestSkinsFillPagesOfSixAfterTheShopPage) {
  BootOnMain(0);
  // Nine more chest bodies: with the catalogue's four shop bodies and one chest body, 4 + 10.
  auto& spools = Store()->GetCategorySettings(ShopCategory::Spool)->_shopItems;
  // Done before the shop is opened, so that the pages are built with the added skins among them.
  for (int i = 0; i < 9; ++i) {
    // Copies the settings object itself, not the pointer to it, so the new id and distribution do
    // not alter the catalogue's own entry.
    auto extra = std::make_shared<ShopItemSpoolSettings>(*dynamic_cast<ShopItemSpoolSettings*>(spools[1].get()));
    extra->_id = "spool_extra_" + std::to_string(i);
    extra->_distributionType = DistributionType::Chest;
    spools.push_back(extra);
  }
  OpenShop();
  GUIShopCategory* c = Open();
  ASSERT_EQ(c->Pages().size(), 3u);
  const float xs[] = {0, 1610, 3220};
  // Four shop bodies take the first page alone. The ten chest bodies fill the second with six and
  // leave four for the third.
  const std::size_t counts[] = {4, 6, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* rt = static_cast<RectTransform*>(c->Pages()[i]->transform());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(xs[i], GUIShopCategory::ANCHORED_POSITION_Y));
    EXPECT_EQ(c->Pages()[i]->Items().size(), counts[i]);
    EXPECT_EQ(c->Pages()[i]->GetDistributionType(), i == 0 ? DistributionType::Shop : DistributionType::Chest);
  }
  EXPECT_EQ(ShopReport()["dots"], 3);

  Swipe(false);
  EXPECT_FALSE(c->IsBusy()) << "no page before the first";
  Swipe(true);
  EXPECT_TRUE(c->IsBusy());
  Swipe(true);  // during the slide: dropped
  WaitForSlide();
  EXPECT_EQ(c->CurrentPageIndex(), 1);
  // The pages keep their places and their parent moves the other way: page 1 sits at 1610, so the
  // parent goes to -1610.
  EXPECT_EQ(static_cast<RectTransform*>(c->_pageParentTransform.Get())->anchoredPosition().x, -1610);
  Swipe(true);
  WaitForSlide();
  Swipe(true);
  EXPECT_FALSE(c->IsBusy()) << "no page after the last";
  EXPECT_EQ(c->CurrentPageIndex(), 2);
  // The second page holds the catalogue's chest body and extras 0 to 4, the third extras 5 to 8,
  // so its fourth cell is the last one added.
  EXPECT_EQ(ShopReport()["cells"][3]["id"], "spool_extra_8");
}

TEST_F(ShopTest, BuyingRunsTheRouletteOverTheSkinsNotOwnedAndItLandsOnTheOneGranted) {
  BootOnMain(1000);
  OpenShop();
  Tab("TabThread");
  json shop = ShopReport();
  EXPECT_EQ(shop["price"], 200);
  // Left out are thread_sky, already owned, and the two chest threads, which cannot be bought.
  EXPECT_EQ(shop["roulette"]["candidates"],
            json::array({"thread_candy", "thread_twist", "thread_wool", "thread_rainbow", "thread_gold"}));
  ASSERT_TRUE(Click("BuyButton"));
  shop = ShopReport();
  EXPECT_EQ(shop["roulette"]["state"], "running");
  EXPECT_FALSE(shop["buyEnabled"]) << "one purchase at a time";
  EXPECT_EQ(Saves::SoftCurrency().Value(), 800) << "paid once, at the tap";
  const std::string pick = shop["roulette"]["pick"];
  // The pick is known and paid for, but the preview must not give it away before the lights stop.
  EXPECT_EQ(Preview()["thread"], "thread_sky") << "the preview waits for the roulette";

  const std::vector<std::string> lit = WatchRoulette();
  ASSERT_EQ(lit.size(), 5u);
  EXPECT_EQ(lit.back(), pick);
  const std::set<std::string> candidates = {"thread_candy", "thread_twist", "thread_wool", "thread_rainbow",
                                            "thread_gold"};
  for (const std::string& id : lit) EXPECT_TRUE(candidates.count(id)) << id;

  shop = ShopReport();
  EXPECT_EQ(shop["roulette"]["state"], "landed");
  EXPECT_EQ(StateOf(shop, pick), "selected");
  EXPECT_EQ(StateOf(shop, "thread_sky"), "owned");
  // The cell keeps its place on the page when its skin goes from selected to owned.
  EXPECT_TRUE(Open()->CurrentPage()->Items()[0]->Settings()->Id() == "thread_sky");
  EXPECT_EQ(Store()->GetSelected(ShopCategory::Thread)->Id(), pick);
  EXPECT_EQ(shop["price"], 300) << "the label shows the next purchase's price";
  EXPECT_TRUE(shop["buyEnabled"]);
  EXPECT_EQ(Preview()["thread"], pick);
  EXPECT_EQ(Preview()["ringMaterials"], json::array({pick})) << "every ring of the preview";
  // Still 800: landing grants the skin without charging again.
  EXPECT_EQ(Saves::SoftCurrency().Value(), 800);
  EXPECT_EQ(Store()->GetBuyCount(ShopCategory::Thread), 1);
  auto& owned = Store()->ItemsStorage()._boughtItems;
  // The starting thread and the one just bought. A third entry would mean the skin was granted
  // twice.
  EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [](auto& i) { return i._shopCategory == ShopCategory::Thread; }),
            2);

  // The next purchase costs the new price, and it still holds after the shop is reopened.
  ASSERT_TRUE(Click("BuyButton"));
  WatchRoulette();
  // The second purchase costs 300, from 800 to 500. Each purchase adds 100 to the price, so the
  // label after reopening reads 400.
  EXPECT_EQ(Saves::SoftCurrency().Value(), 500);
  CloseShop();
  OpenShop();
  Tab("TabThread");
  EXPECT_EQ(ShopReport()["price"], 400);
}

TEST_F(ShopTest, WithTwoLeftTheLightsAlternateAndWithOneLeftItIsGivenAtOnce) {
  BootOnMain(2000);
  // Bought straight through the store before the shop opens, which leaves thread_rainbow and
  // thread_gold as the candidates.
  for (const char* id : {"thread_candy", "thread_twist", "thread_wool"}) Store()->BuyItem(id, ShopCategory::Thread);
  OpenShop();
  Tab("TabThread");
  ASSERT_TRUE(Click("BuyButton"));
  const std::string pick = ShopReport()["roulette"]["pick"];
  const std::vector<std::string> lit = WatchRoulette();
  ASSERT_EQ(lit.size(), 5u);
  // With two candidates the lights go A B A B A, so the pick is first, third and last, and the
  // other skin is second and fourth.
  EXPECT_EQ(lit.front(), pick);
  EXPECT_EQ(lit[0], lit[2]);
  EXPECT_EQ(lit[2], lit[4]);
  EXPECT_EQ(lit[1], lit[3]);
  EXPECT_NE(lit[0], lit[1]);

  // The second light is the candidate that was not picked, and so the one skin left to buy.
  const std::string last = lit[1];
  ASSERT_TRUE(Click("BuyButton"));
  json shop = ShopReport();
  EXPECT_EQ(shop["roulette"]["state"], "landed") << "no roulette for the only one left";
  EXPECT_EQ(shop["roulette"]["pick"], last);
  EXPECT_EQ(StateOf(shop, last), "selected");
  EXPECT_FALSE(shop["buyShown"]) << "nothing left to buy";
  GUIShopItem* won = nullptr;
  for (GUIShopItem* cell : Open()->CurrentPage()->Items())
    if (cell->Settings()->Id() == last) won = cell;
  ASSERT_NE(won, nullptr);
  // The cell gets its win effect even though no roulette ran over it.
  EXPECT_TRUE(won->WinEffect()->activeSelf());
  EXPECT_EQ(Preview()["thread"], last);
}

TEST_F(ShopTest, TooFewCoinsDisableTheBuyControlUntilThePlayerHasEnough) {
  BootOnMain(150);
  OpenShop();
  Tab("TabThread");
  json shop = ShopReport();
  EXPECT_FALSE(shop["buyEnabled"]);
  EXPECT_TRUE(shop["buyShown"]);
  EXPECT_EQ(Open()->_buyAnimator.Get()->CurrentState(), "Disabled");
  // Its result is ignored: what matters is that the coins and the roulette stay as they were.
  UIQuery::Click("BuyButton");  // a tap on the greyed control
  Frames(2);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 150);
  EXPECT_EQ(ShopReport()["roulette"]["state"], "idle");

  // Changes the balance and nothing else, so the control has to follow the coins without the page
  // being reopened. The 250 is above the price of 200.
  Saves::SoftCurrency().SetValue(250);  // earned while the page is open
  Frames(1);
  EXPECT_TRUE(ShopReport()["buyEnabled"]);
  EXPECT_EQ(Open()->_buyAnimator.Get()->CurrentState(), "Normal");
}

TEST_F(ShopTest, PressingBuyTwiceOrDuringTheRouletteChargesOnce) {
  BootOnMain(1000);
  OpenShop();
  Tab("TabThread");
  // Two taps delivered in the same frame, then more while the lights run.
  UIQuery::Click("BuyButton");
  UIQuery::Click("BuyButton");
  Frames(1);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 800);
  for (int i = 0; i < 5; ++i) {
    // Calls the button directly, so the purchase itself has to refuse while the roulette runs,
    // whatever the control looks like.
    Open()->_buyButton.Get()->Press();  // even a press that skips the greyed look
    Frames(10);
  }
  WatchRoulette();
  // A second purchase would have cost 300 more and left 500.
  EXPECT_EQ(Saves::SoftCurrency().Value(), 800);
  EXPECT_EQ(Store()->GetBuyCount(ShopCategory::Thread), 1);
  EXPECT_EQ(Store()->ItemsStorage()._boughtItems.size(), 4u) << "three starting skins and one bought";
}

// The shop stays open here, and the follow-up purchase only needs the tab opened again.
TEST_F(ShopTest, SwitchingTabsDuringTheRouletteStillGivesThePaidSkinOnce) { LeaveDuringTheRoulette(false); }
// Here the shop screen goes away during the roulette, and the follow-up purchase starts by opening
// it again.
TEST_F(ShopTest, ClosingTheShopDuringTheRouletteStillGivesThePaidSkinOnce) { LeaveDuringTheRoulette(true); }

TEST_F(ShopTest, TappingAnOwnedSkinPutsItOnAndThePreviewSwapsOnlyThatPiece) {
  BootOnMain(0);
  Store()->GetItemById("spool_oak")->Claim();
  Store()->GetItemById("spool_classic");
  // Claim also puts the skin on, so the classic body is selected again here. Otherwise the later
  // tap on spool_oak would change nothing.
  GUIShopItemEvents::OnSelectedChanged.Raise(Store()->GetItemById("spool_classic"));
  OpenShop();
  ShopSceneController* preview = ShopSceneController::Instance();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(Preview()["body"], "spool_classic");
  // The addresses of the pieces are kept to tell a piece that was replaced from one that stayed.
  // This one is only compared later and not read through, as its body leaves the preview.
  SpoolObject* oldBody = preview->CurrentSpool();
  Brush* brush = preview->CurrentBrush();
  const std::vector<DeformElement*> rings = preview->GetShopCoil()->ActiveElements();
  ASSERT_FALSE(rings.empty());

  ASSERT_TRUE(Click("ShopItem_spool_toy")) << "the button is there";
  EXPECT_EQ(StateOf(ShopReport(), "spool_toy"), "locked") << "a locked skin cannot be put on";
  ASSERT_TRUE(Click("ShopItem_spool_oak"));
  json shop = ShopReport();
  EXPECT_EQ(StateOf(shop, "spool_oak"), "selected");
  EXPECT_EQ(StateOf(shop, "spool_classic"), "owned");
  EXPECT_EQ(Store()->GetSelected(ShopCategory::Spool)->Id(), "spool_oak");
  json p = Preview();
  EXPECT_EQ(p["body"], "spool_oak");
  EXPECT_EQ(p["bodies"], 1) << "the old body left at once";
  EXPECT_EQ(p["brushes"], 1);
  EXPECT_NE(preview->CurrentSpool(), oldBody);
  // Compares the shape of the body with the one expected for the skin, so the right id on the
  // wrong body does not pass.
  EXPECT_EQ(FlangeOf(preview->CurrentSpool()->transform()), FlangeOfBody("spool_oak"));
  EXPECT_EQ(preview->CurrentBrush(), brush) << "the brush stays";
  // The same ring objects in the same order: a new body must not rebuild the coil.
  EXPECT_EQ(preview->GetShopCoil()->ActiveElements(), rings);
  for (DeformElement* r : rings) EXPECT_EQ(r->MaterialId(), "thread_sky");

  // A thread skin recolours every ring with its coil material; body and brush stay.
  SpoolObject* body = preview->CurrentSpool();
  // No frame runs between this call and the checks on the rings, so the preview has to recolour
  // them within the call itself.
  Store()->GetItemById("thread_gold")->Claim();
  const auto* gold = dynamic_cast<ShopItemThreadSettings*>(Store()->GetItemById("thread_gold"));
  for (DeformElement* r : rings) {
    EXPECT_EQ(r->MaterialId(), "thread_gold");
    EXPECT_EQ(r->GetColor(), gold->MaterialInfo().CoilMaterial()->GetColor("_Color"));
  }
  EXPECT_EQ(preview->CurrentSpool(), body);
  EXPECT_EQ(preview->CurrentBrush(), brush);
  // Claimed while the spool tab is open, so the preview follows the selection of any category, not
  // just the one on show.
  Store()->GetItemById("brush_roller")->Claim();
  EXPECT_EQ(Preview()["brush"], "brush_roller");
  EXPECT_EQ(Preview()["brushes"], 1);
  EXPECT_EQ(preview->CurrentSpool(), body);

  // Reopening after switching tabs starts on the first tab again.
  Tab("TabBrush");
  CloseShop();
  OpenShop();
  // The tab goes back to the first one, while the skins put on are kept, as the checks below show.
  EXPECT_EQ(ShopReport()["tab"], "spool");
  EXPECT_EQ(Preview()["body"], "spool_oak");
  EXPECT_EQ(Preview()["thread"], "thread_gold");
  EXPECT_EQ(Preview()["brush"], "brush_roller");
}

TEST_F(ShopTest, APlayerBuysAThreadPutsOnABodyAndTheNextLevelWearsBoth) {
  BootOnMain(600);
  Store()->GetItemById("spool_oak")->Claim();
  // Puts the classic body back on after Claim, so that the tap on spool_oak below is what changes
  // it.
  GUIShopItemEvents::OnSelectedChanged.Raise(Store()->GetItemById("spool_classic"));
  OpenShop();
  Tab("TabThread");
  ASSERT_TRUE(Click("BuyButton"));
  const std::string pick = ShopReport()["roulette"]["pick"];
  WatchRoulette();
  EXPECT_EQ(Preview()["thread"], pick);
  Tab("TabSpool");
  ASSERT_TRUE(Click("ShopItem_spool_oak"));
  EXPECT_EQ(Preview()["body"], "spool_oak");
  CloseShop();

  ASSERT_TRUE(Click("PlayButton"));
  Frames(5);
  Coil* coil = GameController::Instance()->GetCoil();
  ASSERT_NE(coil->GetSpoolObject(), nullptr);
  // The level builds its own spool, so this shows that the selection went beyond the shop's
  // preview.
  EXPECT_EQ(FlangeOf(coil->GetSpoolObject()->transform()), FlangeOfBody("spool_oak"));
  // The finger is held down while the frames run, so that thread is wound onto the coil.
  Down({20, 900});
  Frames(120);
  bool wound = false;
  // Rings with an empty material id have no thread on them yet and are passed over. The flag makes
  // the test fail if none was wound, when the loop would otherwise have checked nothing.
  for (DeformElement* ring : coil->AllElements())
    if (!ring->MaterialId().empty()) {
      wound = true;
      EXPECT_EQ(ring->MaterialId(), pick);
    }
  EXPECT_TRUE(wound);
}
