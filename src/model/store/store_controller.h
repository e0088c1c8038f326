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

  /// The ownership file's record.
  struct ShopItemsStorage {
    static constexpr const char* RECORD_TYPE = "ShopItemsStorage";
    /// In the order the items became owned.
    std::vector<ShopItem> _boughtItems;
    /// A category without an entry has no selection.
    std::map<ShopCategory, std::string> _selectedInCategory;
    /// Items bought in the shop, one entry per category of the catalogue.
    std::map<ShopCategory, int> _buyCountsByCategory;

    bool operator==(const ShopItemsStorage&) const = default;
    SW_RECORD_FIELDS(_boughtItems, _selectedInCategory, _buyCountsByCategory)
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
};

}  // namespace sw
