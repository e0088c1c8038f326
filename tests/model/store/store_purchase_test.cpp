// Shop purchases through the store: what a purchase commits, what refuses one, and that a
// process killed anywhere inside one never keeps the coins without the skin nor the skin without
// the coins.
#include "model/saves/saves.h"
#include "model/store/shop_page_events.h"
#include "model/store/store_controller.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/record_serializer.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace sw;
using Result = StoreController::PurchaseResult;
using PurchaseStep = StoreController::PurchaseStep;

namespace {

class Purchase : public test::StoreTest {
 protected:
  void TearDown() override {
    StoreController::purchaseStepHook = nullptr;
    test::StoreTest::TearDown();
  }
  /// What the events said, in order.
  std::vector<std::string> Listen() {
    subs.push_back(GUIShopCategoryEvents::OnCategoryItemBought.Subscribe(
        [this](ShopCategory c) { heard.push_back("paid " + std::string(ShopCategoryName(c))); }));
    subs.push_back(StoreController::OnSelectedChanged.Subscribe(
        [this](ShopCategory, ShopItemSettings* item) { heard.push_back("selected " + item->Id()); }));
    subs.push_back(StoreController::OnItemBought.Subscribe(
        [this](ShopItemSettings* item) { heard.push_back("bought " + item->Id()); }));
    return {};
  }
  std::vector<EventSubscription> subs;
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(Purchase, CommitsTheCoinsTheCountAndTheSkinTogether) {
  Saves::SoftCurrency().SetValue(1000);
  StoreController* store = MakeStore();
  Listen();
  ASSERT_EQ(store->Purchase("thread_candy", ShopCategory::Thread, 200), Result::Bought);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 800);
  EXPECT_TRUE(store->IsItemBought("thread_candy", ShopCategory::Thread));
  EXPECT_EQ(store->GetSelected(ShopCategory::Thread)->Id(), "thread_candy");
  EXPECT_EQ(store->GetBuyCount(ShopCategory::Thread), 1) << "counted once, though the page's event was raised";
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Thread), 300);
  EXPECT_EQ(heard, (std::vector<std::string>{"paid thread", "selected thread_candy", "bought thread_candy"}));

  auto onDisk = Saves::Load<StoreController::ShopItemsStorage>(StoreController::STORAGE_FILE_NAME);
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(*onDisk, store->ItemsStorage());
  EXPECT_TRUE(onDisk->_pendingCharges.empty()) << "a settled purchase leaves no charge behind";

  // The roulette's purchase: owned and paid now, put on later.
  heard.clear();
  ASSERT_EQ(store->Purchase("thread_wool", ShopCategory::Thread, 300, false), Result::Bought);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 500);
  EXPECT_EQ(store->GetSelected(ShopCategory::Thread)->Id(), "thread_candy");
  EXPECT_EQ(heard, (std::vector<std::string>{"paid thread", "bought thread_wool"}));
}

TEST_F(Purchase, RefusedPurchasesChangeNothing) {
  struct Case {
    const char* id;
    ShopCategory category;
    int balance;
    int expectedPrice;
    Result result;
  };
  const Case cases[] = {
      {"no_such_skin", ShopCategory::Thread, 1000, -1, Result::Unknown},
      {"thread_candy", ShopCategory::Spool, 1000, -1, Result::Unknown},
      {"thread_glitter", ShopCategory::Thread, 1000, -1, Result::NotSold},
      {"thread_sky", ShopCategory::Thread, 1000, -1, Result::Owned},
      {"thread_candy", ShopCategory::Thread, 199, -1, Result::TooDear},
      {"thread_candy", ShopCategory::Thread, 1000, 150, Result::PriceChanged},
  };
  for (const Case& c : cases) {
    Saves::SoftCurrency().SetValue(c.balance);
    StoreController* store = MakeStore();
    const auto before = store->ItemsStorage();
    Listen();
    EXPECT_EQ(store->Purchase(c.id, c.category, c.expectedPrice), c.result) << c.id;
    EXPECT_EQ(Saves::SoftCurrency().Value(), c.balance) << c.id;
    EXPECT_EQ(store->ItemsStorage(), before) << c.id;
    EXPECT_TRUE(heard.empty()) << c.id;
    subs.clear();
  }
}

TEST_F(Purchase, NothingIsSoldAtAPriceOfZeroOrWhileTheRecordCannotBeWritten) {
  Saves::SoftCurrency().SetValue(1000);
  auto catalogue = SkinCatalogue::Build();
  catalogue[1]->_basePrice = 0;
  StoreController* free = MakeStore(catalogue);
  EXPECT_EQ(free->Purchase("thread_candy", ShopCategory::Thread), Result::NoPrice);
  free->gameObject()->SetActive(false);

  // A record that cannot be read stays, and is never saved over this run: selling now would take
  // coins for a skin that is gone at the next start.
  std::filesystem::remove(dataDir.Path() / "shop_items_storage.dat");
  std::filesystem::create_directory(dataDir.Path() / "shop_items_storage.dat");
  StoreController* stuck = MakeStore();
  EXPECT_EQ(stuck->Purchase("thread_candy", ShopCategory::Thread), Result::NotSaved);
  EXPECT_EQ(Saves::SoftCurrency().Value(), 1000);
  EXPECT_FALSE(stuck->IsItemBought("thread_candy", ShopCategory::Thread));
}

TEST_F(Purchase, AChargeAStopLeftUnpaidIsSettledOnceAtTheNextLoad) {
  Saves::SoftCurrency().SetValue(1000);
  StoreController* store = MakeStore();
  StoreController::ShopItemsStorage record = store->ItemsStorage();
  record._boughtItems.push_back({"spool_oak", ShopCategory::Spool});
  record._buyCountsByCategory[ShopCategory::Spool] = 1;
  record._pendingCharges.push_back({300, 700});
  Saves::Save(StoreController::STORAGE_FILE_NAME, record);
  store->gameObject()->SetActive(false);

  StoreController* next = MakeStore();
  EXPECT_TRUE(next->IsItemBought("spool_oak", ShopCategory::Spool));
  EXPECT_EQ(Saves::SoftCurrency().Value(), 700);
  EXPECT_TRUE(next->ItemsStorage()._pendingCharges.empty());
  next->gameObject()->SetActive(false);

  // Written back settled, so a third start charges nothing more.
  StoreController* third = MakeStore();
  EXPECT_EQ(Saves::SoftCurrency().Value(), 700);
  EXPECT_EQ(third->GetBuyCount(ShopCategory::Spool), 1);
}

// The real thing: a child process buys with the game's own preference store and ownership file
// and is killed at each point of the purchase; the next start must find either nothing bought and
// every coin, or the skin, its count and the price paid, exactly once.
TEST_F(Purchase, AKillAnywhereInAPurchaseNeverSplitsTheCoinsFromTheSkin) {
  struct Case {
    const char* name;
    std::optional<PurchaseStep> killAt;
  };
  const Case cases[] = {{"killed after the commit", PurchaseStep::Committed},
                        {"killed after the charge", PurchaseStep::Charged},
                        {"not killed", std::nullopt}};
  constexpr int START = 1000, PRICE = 300;
  for (const Case& c : cases) {
    test::TempDir dir;
    paths.SetDataDir(dir.Path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::unique_ptr<PreferenceStore> prefsOnDisk = OpenPreferenceStore(dir.Path());
      Saves::Install(*prefsOnDisk, paths);
      Saves::SoftCurrency().SetValue(START);
      StoreController* store = MakeStore();
      StoreController::purchaseStepHook = [&](PurchaseStep step) {
        if (c.killAt && step == *c.killAt) std::raise(SIGKILL);
      };
      const bool bought = store->Purchase("spool_oak", ShopCategory::Spool, PRICE) == Result::Bought;
      _exit(bought ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.killAt) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    }

    std::unique_ptr<PreferenceStore> prefsOnDisk = OpenPreferenceStore(dir.Path());
    Saves::Install(*prefsOnDisk, paths);
    StoreController* store = MakeStore();
    // Each of these points comes after the commit: the purchase stands, paid once.
    EXPECT_TRUE(store->IsItemBought("spool_oak", ShopCategory::Spool)) << c.name;
    EXPECT_EQ(Saves::SoftCurrency().Value(), START - PRICE) << c.name;
    EXPECT_EQ(store->GetBuyCount(ShopCategory::Spool), 1) << c.name;
    EXPECT_TRUE(store->ItemsStorage()._pendingCharges.empty()) << c.name;
    store->gameObject()->SetActive(false);
    Saves::Install(prefs, paths);
  }
}
