// The store on a small catalogue of its own: first start, prices, the order of its events,
// selection, the gift, the chest items, and what survives a restart or a damaged file.
#include "model/store/store_controller.h"
#include "model/store/shop_page_events.h"
#include "platform/core/random.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/record_serializer.h"
#include "support/damaged_records.h"
#include "support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Storage = StoreController::ShopItemsStorage;
using Item = StoreController::ShopItem;

namespace {

struct Entry {
  const char* id;
  bool unlocked = false;
  DistributionType distribution = DistributionType::Shop;
  int forceChest = -1;
};

std::shared_ptr<ShopCategorySettings> Category(ShopCategory c, std::vector<Entry> entries, int base = 100,
                                               int increment = 50) {
  auto settings = std::make_shared<ShopCategorySettings>();
  settings->_shopCategory = c;
  settings->_basePrice = base;
  settings->_priceIncremention = increment;
  for (const Entry& e : entries) {
    std::shared_ptr<ShopItemSettings> item;
    if (c == ShopCategory::Spool)
      item = std::make_shared<ShopItemSpoolSettings>();
    else if (c == ShopCategory::Thread)
      item = std::make_shared<ShopItemThreadSettings>();
    else
      item = std::make_shared<ShopItemBrushSettings>();
    item->_id = e.id;
    item->_shopCategory = c;
    item->_isUnlockedOnStart = e.unlocked;
    item->_distributionType = e.distribution;
    item->_forceWinChestNumber = e.forceChest;
    settings->_shopItems.push_back(item);
  }
  return settings;
}

constexpr DistributionType CHEST = DistributionType::Chest;

/// Spools A and B both unlocked on start; a chest spool; a thread and a brush each.
std::vector<std::shared_ptr<ShopCategorySettings>> Catalogue() {
  return {Category(ShopCategory::Spool, {{"A", true}, {"B", true}, {"C"}, {"S1", false, CHEST}}),
          Category(ShopCategory::Thread, {{"T", true}, {"U"}, {"S2", false, CHEST}, {"F", false, CHEST, 2}}, 200, 100),
          Category(ShopCategory::Brush, {{"X", true}, {"Y"}}, 250, 125)};
}

/// Everything the store announces, in order.
struct Recorder {
  std::vector<std::string> calls;
  EventSubscription selected =
      StoreController::OnSelectedChanged.Subscribe([this](ShopCategory c, ShopItemSettings* i) {
        calls.push_back("selected " + std::string(ShopCategoryName(c)) + " " + i->Id());
      });
  EventSubscription bought =
      StoreController::OnItemBought.Subscribe([this](ShopItemSettings* i) { calls.push_back("bought " + i->Id()); });
};

class Store : public test::StoreTest {
 protected:
  std::filesystem::path File() const { return dataDir / "shop_items_storage.dat"; }
  Storage OnDisk() const { return RecordSerializer::ReadFile<Storage>(File()); }
  /// The next run: the running store goes with its scene, a new one reads the file.
  StoreController* Restart() {
    // Engines nest: the old one goes first, or the new one would return to it once freed.
    engine.reset();
    engine = std::make_unique<Engine>();
    Saves::Install(prefs, paths);
    return MakeStore(Catalogue());
  }
  std::vector<std::filesystem::path> SetAside() const {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dataDir.Path()))
      if (e.path().filename().string().rfind("shop_items_storage.dat.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
};

}  // namespace

TEST_F(Store, FirstStartOwnsTheUnlockedItemsSelectsTheLastOfEachAndWritesTheRecord) {
  StoreController* store = MakeStore(Catalogue());
  const Storage& s = store->ItemsStorage();
  EXPECT_THAT(s._boughtItems, ElementsAre(Item{"A", ShopCategory::Spool}, Item{"B", ShopCategory::Spool},
                                          Item{"T", ShopCategory::Thread}, Item{"X", ShopCategory::Brush}));
  EXPECT_EQ(store->GetSelected(ShopCategory::Spool)->Id(), "B");
  EXPECT_EQ(store->SelectedThread()->Id(), "T");
  EXPECT_EQ(store->SelectedBrush()->Id(), "X");
  for (ShopCategory c : {ShopCategory::Spool, ShopCategory::Thread, ShopCategory::Brush})
    EXPECT_EQ(store->GetBuyCount(c), 0) << ShopCategoryName(c);
  EXPECT_EQ(OnDisk(), s);
}

TEST_F(Store, OwnershipIsKnownBeforeTheStoreWakes) {
  BuildScope scope;
  auto* store = GameObject::Create("StoreController")->AddComponent<StoreController>();
  store->_categories = Catalogue();
  EXPECT_TRUE(store->IsItemBought("A", ShopCategory::Spool));
  EXPECT_FALSE(store->IsItemBought("C", ShopCategory::Spool));
  EXPECT_FALSE(store->IsItemBought("A", ShopCategory::Thread)) << "ownership is per category";
}

TEST_F(Store, ThePriceRisesWithShopPurchasesOnly) {
  StoreController* store = MakeStore(Catalogue());
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Spool), 100);
  store->BuyItem("S1", ShopCategory::Spool);  // a chest prize
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Spool), 100);
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(ShopCategory::Spool);
  store->BuyItem("C", ShopCategory::Spool);
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Spool), 150);
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(ShopCategory::Spool);
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Spool), 200);
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Thread), 200) << "other categories keep theirs";
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::None), -1);
  EXPECT_EQ(OnDisk()._buyCountsByCategory.at(ShopCategory::Spool), 2);
}

TEST_F(Store, BuyingSelectsThenAnnouncesAndNeverTwice) {
  StoreController* store = MakeStore(Catalogue());
  Recorder rec;
  struct Case {
    const char* id;
    ShopCategory category;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"C", ShopCategory::Spool, {"selected spool C", "bought C"}},
      {"C", ShopCategory::Spool, {}},     // owned already
      {"A", ShopCategory::Spool, {}},     // owned since the first start
      {"Nope", ShopCategory::Spool, {}},  // not in the catalogue
      {"U", ShopCategory::Brush, {}},     // a thread asked for as a brush
      {"U", ShopCategory::None, {}},      // a category the catalogue lacks
      {"F", ShopCategory::Thread, {"selected thread F", "bought F"}},
  };
  for (const Case& c : cases) {
    rec.calls.clear();
    const Storage before = store->ItemsStorage();
    store->BuyItem(c.id, c.category);
    EXPECT_EQ(rec.calls, c.calls) << c.id;
    if (c.calls.empty()) {
      EXPECT_EQ(store->ItemsStorage(), before) << c.id;
    }
  }
  EXPECT_EQ(store->GetSelected(ShopCategory::Spool)->Id(), "C");
  EXPECT_EQ(OnDisk(), store->ItemsStorage());
}

TEST_F(Store, TheShopSelectsOwnedItemsOnly) {
  StoreController* store = MakeStore(Catalogue());
  Recorder rec;
  ShopItemSettings* a = store->GetItemSettings("A", ShopCategory::Spool);
  ShopItemSettings* c = store->GetItemSettings("C", ShopCategory::Spool);
  GUIShopItemEvents::OnSelectedChanged.Raise(a);
  EXPECT_THAT(rec.calls, ElementsAre("selected spool A"));
  EXPECT_EQ(OnDisk()._selectedInCategory.at(ShopCategory::Spool), "A");
  GUIShopItemEvents::OnSelectedChanged.Raise(c);
  EXPECT_EQ(rec.calls.size(), 1u) << "an item not owned cannot be put on";
  EXPECT_EQ(store->GetSelected(ShopCategory::Spool), a);
}

TEST_F(Store, ACategoryWithoutASelectionStaysWithout) {
  // A record from a catalogue that had no brushes: selecting one is ignored.
  Storage old;
  old._boughtItems = {{"A", ShopCategory::Spool}, {"X", ShopCategory::Brush}};
  old._selectedInCategory = {{ShopCategory::Spool, "A"}};
  old._buyCountsByCategory = {{ShopCategory::Spool, 0}};
  Saves::Save(StoreController::STORAGE_FILE_NAME, old);
  StoreController* store = MakeStore(Catalogue());
  EXPECT_EQ(store->ItemsStorage(), old) << "a stored record is used as it is";
  GUIShopItemEvents::OnSelectedChanged.Raise(store->GetItemSettings("X", ShopCategory::Brush));
  EXPECT_EQ(store->GetSelected(ShopCategory::Brush), nullptr);
  EXPECT_FALSE(store->IsItemBought("T", ShopCategory::Thread)) << "items unlocked later are not opened for old players";
  EXPECT_EQ(store->GetPriceForCategory(ShopCategory::Thread), -1);
}

TEST_F(Store, TheGiftIsAChestItemNotOwnedAndNotReservedForAChestRoom) {
  struct Case {
    const char* name;
    std::string giftBefore;
    std::vector<const char*> claimed;
    std::vector<std::string> possible;
  };
  const Case cases[] = {
      {"fresh", "", {}, {"S1", "S2"}},
      {"one left", "", {"S1"}, {"S2"}},
      {"none left but the reserved one", "", {"S1", "S2"}, {""}},
      {"a gift already chosen stays", "U", {}, {"U"}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
      Random::Seed(seed);
      std::filesystem::remove(File());
      Saves::CurrentGiftItemId().SetValue("");
      StoreController* store = MakeStore(Catalogue());
      for (const char* id : c.claimed) store->GetItemById(id)->Claim();
      Saves::CurrentGiftItemId().SetValue(c.giftBefore);
      store->CheckGiftItem();
      EXPECT_THAT(c.possible, ::testing::Contains(Saves::CurrentGiftItemId().Value())) << c.name;
      Destroy(store->gameObject());
      Step();
    }
  }
}

TEST_F(Store, ChestsOfferChestItemsNotOwnedExceptTheGift) {
  StoreController* store = MakeStore(Catalogue());
  Saves::CurrentGiftItemId().SetValue("S2");
  auto ids = [&] {
    std::vector<std::string> out;
    for (ShopItemSettings* i : store->GetItems()) out.push_back(i->Id());
    return out;
  };
  EXPECT_THAT(ids(), ElementsAre("S1", "F"));
  store->GetItemById("S1")->Claim();
  EXPECT_TRUE(store->GetItemById("S1")->IsBought());
  EXPECT_THAT(ids(), ElementsAre("F"));
}

TEST_F(Store, BuyingAndSelectingSurviveARestart) {
  StoreController* store = MakeStore(Catalogue());
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(ShopCategory::Thread);
  store->BuyItem("U", ShopCategory::Thread);
  store->BuyItem("S1", ShopCategory::Spool);
  GUIShopItemEvents::OnSelectedChanged.Raise(store->GetItemSettings("A", ShopCategory::Spool));
  const Storage before = store->ItemsStorage();

  StoreController* next = Restart();
  EXPECT_EQ(next->ItemsStorage(), before);
  EXPECT_EQ(next->SelectedThread()->Id(), "U");
  EXPECT_EQ(next->SelectedSpool()->Id(), "A");
  EXPECT_TRUE(next->IsItemBought("S1", ShopCategory::Spool));
  EXPECT_EQ(next->GetPriceForCategory(ShopCategory::Thread), 300);
}

TEST_F(Store, ADamagedRecordIsKeptAsideAndTheStoreStartsAfresh) {
  for (const test::DamagedRecord& c : test::DamagedRecords()) {
    for (auto& e : std::filesystem::directory_iterator(dataDir.Path())) std::filesystem::remove(e.path());
    test::WriteAll(File(), c.bytes);
    test::LogCapture log;
    StoreController* store = MakeStore(Catalogue());
    EXPECT_EQ(log.Errors().size(), 1u) << c.name;
    EXPECT_EQ(store->SelectedSpool()->Id(), "B") << c.name;
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(test::ReadAll(aside[0]), c.bytes) << c.name << ": the damaged file is kept as it was";
    EXPECT_EQ(OnDisk(), store->ItemsStorage()) << c.name << ": a fresh record in its place";
    Destroy(store->gameObject());
    Step();
  }
}

TEST_F(Store, ASecondDamagedRecordNeverReplacesTheFirstOneKeptAside) {
  for (int i = 0; i < 2; ++i) {
    test::WriteAll(File(), std::vector<std::uint8_t>{'x', static_cast<std::uint8_t>('0' + i)});
    StoreController* store = MakeStore(Catalogue());
    Destroy(store->gameObject());
    Step();
  }
  std::vector<std::vector<std::uint8_t>> kept;
  for (const auto& p : SetAside()) kept.push_back(test::ReadAll(p));
  EXPECT_THAT(kept, UnorderedElementsAre(std::vector<std::uint8_t>{'x', '0'}, std::vector<std::uint8_t>{'x', '1'}));
}

TEST_F(Store, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOverThisRun) {
  // Something that is there but is no file to read: kept as it is, whatever it holds.
  std::filesystem::create_directory(File());
  test::WriteAll(File() / "keep", std::string("the player's"));
  test::LogCapture log;
  StoreController* store = MakeStore(Catalogue());
  EXPECT_EQ(store->SelectedSpool()->Id(), "B") << "the run goes on from the first-start record";
  store->BuyItem("C", ShopCategory::Spool);
  EXPECT_TRUE(store->IsItemBought("C", ShopCategory::Spool));
  EXPECT_EQ(log.Errors().size(), 1u) << "one line for the file, none for each change that cannot be saved";
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(test::ReadAll(File() / "keep"),
            std::vector<std::uint8_t>({'t', 'h', 'e', ' ', 'p', 'l', 'a', 'y', 'e', 'r', '\'', 's'}));
  EXPECT_THAT(SetAside(), IsEmpty());
}
