#pragma once
// The skin catalogue and what the player owns of it: ownership, the selected item of each
// category, and how many items of each category were bought in the shop (which sets the next
// price). The ownership record lives in memory for the whole run and is written whole, at once,
// on every change.
#include "model/store/ichest_items_provider.h"
#include "model/store/shop_category.h"
#include "model/store/shop_category_settings.h"
#include "model/store/shop_item_settings.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "platform/storage/record_fields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class StoreController : public SceneSingleton<StoreController>, public IChestItemsProvider {
 public:
  static constexpr std::string_view STORAGE_FILE_NAME = "shop_items_storage";

  /// One owned item.
  struct ShopItem {
    std::string _id;
    ShopCategory _shopCategory = ShopCategory::None;

    bool operator==(const ShopItem&) const = default;
    SW_RECORD_FIELDS(_id, _shopCategory)
  };

  /// A shop purchase whose coins may not have left the balance yet: written in the same record as
  /// the skin it paid for, so the skin and its price are committed together; settled (and
  /// dropped) once the balance is lowered, or at the next load after a crash in between.
  struct PendingCharge {
    int _price = 0;
    /// The balance once this purchase is paid: a balance already there means it was paid.
    int _balanceAfter = 0;

    bool operator==(const PendingCharge&) const = default;
    SW_RECORD_FIELDS(_price, _balanceAfter)
  };

  /// The ownership file's record.
  struct ShopItemsStorage {
    static constexpr const char* RECORD_TYPE = "ShopItemsStorage";
    /// In the order the items became owned.
    std::vector<ShopItem> _boughtItems;
    /// A category without an entry has no selection.
    std::map<ShopCategory, std::string> _selectedInCategory;
    /// Items bought in the shop, one entry per category of the catalogue.
    std::map<ShopCategory, int> _buyCountsByCategory;
    /// Empty but for the moment between committing a purchase and lowering the balance.
    std::vector<PendingCharge> _pendingCharges;

    bool operator==(const ShopItemsStorage&) const = default;
    SW_RECORD_FIELDS(_boughtItems, _selectedInCategory, _buyCountsByCategory, _pendingCharges)
  };

  /// The catalogue, authored: one settings asset per category.
  std::vector<std::shared_ptr<ShopCategorySettings>> _categories;

  /// After an item became owned through BuyItem (shop purchases, chest prizes, the gift).
  static inline Event<ShopItemSettings*> OnItemBought;
  /// After a category's selection changed and was written.
  static inline Event<ShopCategory, ShopItemSettings*> OnSelectedChanged;

  const std::vector<std::shared_ptr<ShopCategorySettings>>& Categories() const { return _categories; }

  // ---- Catalogue -----------------------------------------------------------------------------
  /// The category's items in display order (empty for a category the catalogue lacks).
  const std::vector<std::shared_ptr<ShopItemSettings>>& GetItemsByCategory(ShopCategory category) const;
  ShopCategorySettings* GetCategorySettings(ShopCategory category) const;
  ShopItemSettings* GetItemSettings(std::string_view id, ShopCategory category) const;
  /// Every item, categories in catalogue order.
  std::vector<ShopItemSettings*> GetAllItems() const;
  /// The first item with that id in any category, or null.
  ShopItemSettings* GetItemById(std::string_view id) const;

  // ---- Ownership (each loads the record first if the store has not become active yet) ------
  bool IsItemBought(std::string_view id, ShopCategory category);
  /// The category's selected item, or null when the category has no selection.
  ShopItemSettings* GetSelected(ShopCategory category);
  ShopItemSpoolSettings* SelectedSpool();
  ShopItemThreadSettings* SelectedThread();
  ShopItemBrushSettings* SelectedBrush();
  /// Price of the next shop purchase in the category; -1 when the record has no count for it.
  int GetPriceForCategory(ShopCategory category);
  /// Items bought in the shop in the category; -1 when the record has no count for it.
  int GetBuyCount(ShopCategory category);
  const ShopItemsStorage& ItemsStorage();

  /// Chest items not owned yet, except the current gift item, in catalogue order.
  std::vector<ShopItemSettings*> GetItems() override;

  // ---- Changes -------------------------------------------------------------------------------
  enum class PurchaseResult { Bought, Unknown, NotSold, Owned, NoPrice, PriceChanged, TooDear, NotSaved };
  /// Points inside Purchase at which a test may stop the process.
  enum class PurchaseStep { Committed, Charged };

  /// A shop purchase: the price of the category's next purchase leaves the soft currency, the
  /// purchase is counted (the next one costs more) and the item becomes owned, all committed by one
  /// write of the ownership record that also carries the charge; the balance follows, and a crash
  /// between the two is settled at the next load. With select the item also becomes its category's
  /// selection; without, it stays as it is (the shop's roulette selects the item when it lands).
  /// expectedPrice is the price the player was shown (-1: whatever it is now); another price
  /// refuses the purchase. Refused purchases change nothing and raise nothing; a bought one
  /// raises GUIShopCategoryEvents::OnCategoryItemBought, then (with select) OnSelectedChanged, then
  /// OnItemBought.
  PurchaseResult Purchase(std::string_view id, ShopCategory category, int expectedPrice = -1, bool select = true);
  /// Test seam: called at each PurchaseStep (the kill tests stop the process there).
  static inline std::function<void(PurchaseStep)> purchaseStepHook;

  /// Makes a catalogue item owned and selected, then raises OnItemBought. Takes no money: the shop
  /// charges before it calls, prizes are free. An unknown or owned item changes nothing.
  void BuyItem(std::string_view id, ShopCategory category);
  /// Records ownership; a newly owned item becomes its category's selection.
  void OpenItem(std::string_view id, ShopCategory category);
  /// Picks a new gift item (a chest item not owned and not reserved for a chest room) when there
  /// is none; none left leaves the gift id empty.
  void CheckGiftItem();

 protected:
  void OnEnable() override;

 private:
  void EnsureLoaded();
  /// The first-start record: the skins unlocked on start, owned and selected; no purchases.
  void BuildInitialStorage();
  void Write();
  /// Writes the record; false (with the error line) when the file could not be written.
  bool TryWrite();
  /// Lowers the balance by a charge that a crash left unpaid, and drops the settled charges.
  void SettlePendingCharges();
  /// Makes the item its category's selection if the category has one.
  void ApplySelection(ShopItemSettings& item);
  void GUIShopItem_OnSelectedChanged(ShopItemSettings* item);
  void GUIShopCategory_OnCategoryItemBought(ShopCategory category);

  ShopItemsStorage _itemsStorage;
  bool _isLoaded = false;
  /// False when the file could not be read and had to stay where it is: it is never saved over.
  bool _isWritable = true;
  /// While the first-start record is being made: it is written once, whole, at the end.
  bool _isBuilding = false;
  /// While Purchase raises the page's event: the purchase is counted already.
  bool _isPurchasing = false;
};

}  // namespace sw
