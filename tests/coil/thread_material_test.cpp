// Skins in play, through the real game scene: the coil puts on the selected spool body, wound
// rings take the selected thread skin and remember it, and the thread line wears it too.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "coil/spool_object.h"
#include "coil/thread_controller.h"
#include "coil/thread_material_controller.h"
#include "coil/thread_object.h"
#include "content/coil/coil_content.h"
#include "content/skins/spool_bodies.h"
#include "model/saves/saves.h"
#include "model/store/shop_page_events.h"
#include "model/store/store_controller.h"
#include "platform/components/renderers.h"
#include "support/game_harness.h"
#include "support/spool_body_probe.h"

#include <algorithm>
#include <set>

using namespace sw;
using test::FlangeOf;
using test::FlangeOfBody;

namespace {

// The accessors look the objects up again at every call and keep no pointers, so they stay right
// across a level restart or a new run. They need a booted game.
class SkinsInPlay : public test::GameTest {
 protected:
  static StoreController* Store() { return StoreController::Instance(); }
  static Coil* GameCoil() { return GameController::Instance()->GetCoil(); }
  static ThreadMaterialController* ThreadMaterials() {
    return GameController::Instance()->GetThreadController()->GetComponent<ThreadMaterialController>();
  }
  static const ThreadMaterialInfo& Skin(const std::string& id) {
    // The id must name a thread item: for another kind the cast gives null, and the result is used
    // at once.
    return dynamic_cast<ShopItemThreadSettings*>(Store()->GetItemById(id))->MaterialInfo();
  }
  // Waits for the transition to appear before waiting for its cover to lift, since the second wait
  // alone could pass before the transition has begun. A failed assertion leaves only this helper,
  // and the calling test goes on.
  void Restart() {
    ASSERT_TRUE(Click("RestartButton"));
    ASSERT_TRUE(RunUntil([] { return Gui()->IsTransactionShown(); }));
    WaitForCoverToLift();
  }
  /// Holds a finger at the left end of the coil while the coil spins up and winds.
  void Wind(int frames) {
    // The finger is not lifted here, so the coil is still being wound when the caller makes its
    // checks.
    Down({20, 900});
    Frames(frames);
  }
};

}  // namespace

TEST_F(SkinsInPlay, TheNextLevelWearsTheSkinsSelectedDuringThisOne) {
  Boot();
  ASSERT_NE(GameCoil()->GetSpoolObject(), nullptr);
  EXPECT_EQ(FlangeOf(GameCoil()->GetSpoolObject()->transform()), FlangeOfBody("spool_classic"));
  // Claim hands the item over and also selects it, which is why thread_candy is current straight
  // afterwards without a separate selection.
  Store()->GetItemById("spool_oak")->Claim();
  Store()->GetItemById("thread_candy")->Claim();
  EXPECT_EQ(MaterialsController::Instance()->CurrentThreadMaterialInfo()->_materialId, "thread_candy")
      << "the materials follow the selection at once";
  EXPECT_EQ(FlangeOf(GameCoil()->GetSpoolObject()->transform()), FlangeOfBody("spool_classic"))
      << "the running level keeps its body";

  Restart();
  Transform* spoolRoot = GameCoil()->_spoolRoot.Get();
  // Exactly one child means that the classic body did not stay behind beside the new one, and it
  // makes GetChild(0) below valid.
  ASSERT_EQ(spoolRoot->childCount(), 1);
  EXPECT_EQ(spoolRoot->GetChild(0)->gameObject()->name(), "Spool");
  EXPECT_EQ(FlangeOf(spoolRoot->GetChild(0)), FlangeOfBody("spool_oak"));
  ThreadObject* thread = ThreadMaterials()->_thread.Get();
  EXPECT_EQ(thread->SharedMaterial(), Skin("thread_candy")._threadMaterial);
}

TEST_F(SkinsInPlay, WoundRingsTakeTheThreadSkinAndTheRestKeepTheirTemplate) {
  Boot();
  // The level is restarted after the claim, so it begins with wool selected and no ring can carry
  // another skin from before.
  Store()->GetItemById("thread_wool")->Claim();
  Restart();
  Wind(120);
  const ThreadMaterialInfo& wool = Skin("thread_wool");
  const auto& modified = ThreadMaterials()->Modified();
  // Putting the list into a set drops repeats, so equal sizes prove that no ring is listed twice.
  const std::set<DeformElement*> touched(modified.begin(), modified.end());
  EXPECT_EQ(touched.size(), modified.size()) << "a ring listed in many frames is kept once";
  EXPECT_FALSE(touched.empty());
  int grown = 0;
  for (DeformElement* ring : GameCoil()->AllElements()) {
    const bool wasTouched = touched.count(ring) > 0;
    EXPECT_EQ(ring->MaterialId(), wasTouched ? "thread_wool" : "") << ring->gameObject()->name();
    EXPECT_EQ(ring->GetRenderer()->sharedMaterial, wasTouched ? wool._coilActiveMaterial : CoilContent::RingMaterial())
        << ring->gameObject()->name();
    // The check runs one way only: a ring that grew by more than 0.01 must have been dressed, but
    // a dressed ring may have grown by less than that.
    if (ring->Height() > ring->StartHeight() + 0.01f) {
      ++grown;
      EXPECT_TRUE(wasTouched) << ring->gameObject()->name() << " grew without the thread on it";
    }
  }
  EXPECT_GT(grown, 0);
  EXPECT_LT(touched.size(), GameCoil()->AllElements().size()) << "the far end was never under the thread";
  EXPECT_EQ(ThreadMaterials()->_thread.Get()->SharedMaterial(), wool._threadMaterial);
}

TEST_F(SkinsInPlay, TheMaterialsDressTheRingsBeforeTheThreadIsLaidEachFrame) {
  Boot();
  Wind(90);  // the coil is at full speed by now
  ThreadObject* thread = ThreadMaterials()->_thread.Get();
  // The skin's material is set first, which restarts the scroll; the movement then advances it by
  // this frame's step. The other way round the offset would read 0 after every frame.
  EXPECT_NEAR(thread->CurrentTextureOffset(), thread->_maxOffsetSpeed * DT, 1e-4f);
}

TEST_F(SkinsInPlay, OnlyTheTwistStageDressesRings) {
  Boot();
  Down({20, 900});
  // The finger stays down until enough thread is wound for the button to appear, and is lifted
  // before the click.
  ASSERT_TRUE(RunUntil([this] { return HasButton("FinishButton"); }));
  Up({20, 900});
  ASSERT_TRUE(Click("FinishButton"));
  ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  EXPECT_FALSE(ThreadMaterials()->IsActive());
  // Counted after the stage has changed, so the rings dressed while winding are part of the
  // starting number.
  const std::size_t before = ThreadMaterials()->Modified().size();
  // The second touch is far from the first at x = 20. A ring is listed only once, so touching the
  // same place again could leave the count unchanged even if dressing were still going on.
  Down({1060, 900});
  Frames(60);
  EXPECT_EQ(ThreadMaterials()->Modified().size(), before);
}

TEST_F(SkinsInPlay, BuyingSelectingAndQuittingKeepOwnershipAndSelectionForTheNextRun) {
  // Set before the first Boot so that the preferences written in that run are still there for the
  // second.
  persistentPrefs = true;
  Boot({{"soft_currency_key", "1000"}});
  StoreController* store = Store();
  ShopItemSettings* steel = store->GetItemById("spool_steel");
  // The shop's order: pay, count the purchase, hand the item over.
  Saves::SoftCurrency().SetValue(Saves::SoftCurrency().Value() - store->GetPriceForCategory(ShopCategory::Spool));
  // The price was read before this event counts the purchase, because the count raises the price:
  // the first spool costs 300, leaving 1000 - 300 = 700, and the next one is 450.
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(ShopCategory::Spool);
  store->BuyItem(steel->Id(), ShopCategory::Spool);
  store->GetItemById("thread_gold")->Claim();
  // Claiming thread_gold selected it, so this later selection is the one the next run must
  // remember, while gold stays owned.
  GUIShopItemEvents::OnSelectedChanged.Raise(store->GetItemById("thread_sky"));
  EndRun();

  // Booted without starting values this time, so whatever the checks find was kept from the first
  // run.
  Boot();
  // Fetched again because the earlier pointer belongs to the run that has ended.
  store = Store();
  EXPECT_TRUE(store->IsItemBought("spool_steel", ShopCategory::Spool));
  EXPECT_TRUE(store->IsItemBought("thread_gold", ShopCategory::Thread));
  EXPECT_EQ(store->SelectedSpool()->Id(), "spool_steel");
  EXPECT_EQ(store->SelectedThread()->Id(), "thread_sky");
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Spool), 450);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 700);
  EXPECT_EQ(FlangeOf(GameCoil()->GetSpoolObject()->transform()), FlangeOfBody("spool_steel"));
}
