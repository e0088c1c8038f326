#include "model/store/store_controller.h"

#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "model/store/shop_page_events.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

#include <algorithm>
#include <optional>

namespace sw {

// ---- Items --------------------------------------------------------------------------------------

bool ShopItemSettings::IsBought() const {
  StoreController* store = StoreController::Instance();
  return store && store->IsItemBought(_id, _shopCategory);
}

std::shared_ptr<Sprite> ShopItemSettings::Icon() const {
  if (!_icon && _iconSource) _icon = _iconSource();
  return _icon;
}

void ShopItemSettings::Claim() {
  if (StoreController* store = StoreController::Instance()) store->BuyItem(_id, _shopCategory);
}

void ShopItemSettings::AddToClaim(RewardClaim& claim) const { claim.Own(_id, _shopCategory); }

// ---- Catalogue ----------------------------------------------------------------------------------

const std::vector<std::shared_ptr<ShopItemSettings>>& StoreController::GetItemsByCategory(ShopCategory category) const {
  static const std::vector<std::shared_ptr<ShopItemSettings>> none;
  ShopCategorySettings* settings = GetCategorySettings(category);
  return settings ? settings->_shopItems : none;
}

ShopCategorySettings* StoreController::GetCategorySettings(ShopCategory category) const {
  for (const auto& c : _categories)
    if (c && c->_shopCategory == category) return c.get();
  return nullptr;
}

ShopItemSettings* StoreController::GetItemSettings(std::string_view id, ShopCategory category) const {
  for (const auto& item : GetItemsByCategory(category))
    if (item && item->_id == id) return item.get();
  return nullptr;
}

std::vector<ShopItemSettings*> StoreController::GetAllItems() const {
  std::vector<ShopItemSettings*> all;
  for (const auto& c : _categories)
    if (c)
      for (const auto& item : c->_shopItems)
        if (item) all.push_back(item.get());
  return all;
}

ShopItemSettings* StoreController::GetItemById(std::string_view id) const {
  for (ShopItemSettings* item : GetAllItems())
    if (item->_id == id) return item;
  return nullptr;
}

// ---- Ownership ----------------------------------------------------------------------------------

bool StoreController::IsItemBought(std::string_view id, ShopCategory category) {
  EnsureLoaded();
  const auto& bought = _itemsStorage._boughtItems;
  return std::any_of(bought.begin(), bought.end(),
                     [&](const ShopItem& s) { return s._shopCategory == category && s._id == id; });
}

ShopItemSettings* StoreController::GetSelected(ShopCategory category) {
  EnsureLoaded();
  auto it = _itemsStorage._selectedInCategory.find(category);
  return it == _itemsStorage._selectedInCategory.end() ? nullptr : GetItemSettings(it->second, category);
}

ShopItemSpoolSettings* StoreController::SelectedSpool() {
  return dynamic_cast<ShopItemSpoolSettings*>(GetSelected(ShopCategory::Spool));
}

ShopItemThreadSettings* StoreController::SelectedThread() {
  return dynamic_cast<ShopItemThreadSettings*>(GetSelected(ShopCategory::Thread));
}

ShopItemBrushSettings* StoreController::SelectedBrush() {
  return dynamic_cast<ShopItemBrushSettings*>(GetSelected(ShopCategory::Brush));
}

int StoreController::GetBuyCount(ShopCategory category) {
  EnsureLoaded();
  auto it = _itemsStorage._buyCountsByCategory.find(category);
  return it == _itemsStorage._buyCountsByCategory.end() ? -1 : it->second;
}

int StoreController::GetPriceForCategory(ShopCategory category) {
  const int buys = GetBuyCount(category);
  ShopCategorySettings* settings = GetCategorySettings(category);
  if (buys < 0 || !settings) return -1;
  return settings->GetPrice(buys);
}

const StoreController::ShopItemsStorage& StoreController::ItemsStorage() {
  EnsureLoaded();
  return _itemsStorage;
}

std::vector<ShopItemSettings*> StoreController::GetItems() {
  const std::string& gift = Saves::CurrentGiftItemId().Value();
  std::vector<ShopItemSettings*> items;
  for (ShopItemSettings* item : GetAllItems())
    if (item->_distributionType == DistributionType::Chest && !IsItemBought(item->_id, item->_shopCategory) &&
        item->_id != gift)
      items.push_back(item);
  return items;
}

// ---- Loading and writing ------------------------------------------------------------------------

void StoreController::EnsureLoaded() {
  if (_isLoaded) return;
  _isLoaded = true;
  try {
    if (std::optional<ShopItemsStorage> stored = Saves::Load<ShopItemsStorage>(STORAGE_FILE_NAME)) {
      _itemsStorage = std::move(*stored);
      SettlePendingCharges();
      return;
    }
  } catch (const RecordError&) {
    // Saves has said why in its one line and moved a damaged file aside; one it could not read
    // at all stays, and nothing replaces it this run. Either way the player's old record is kept,
    // and the store goes on from what every player owns at first.
  }
  _isWritable = Saves::CanSave(STORAGE_FILE_NAME);
  BuildInitialStorage();
  Write();
}

void StoreController::BuildInitialStorage() {
  _itemsStorage = {};
  // Written once, whole, by the caller: a crash half-way must not leave a record without its
  // price counts, which would stop the shop selling for good.
  _isBuilding = true;
  for (const auto& category : _categories) {
    if (!category) continue;
    for (const auto& item : category->_shopItems) {
      if (!item || !item->_isUnlockedOnStart) continue;
      OpenItem(item->_id, item->_shopCategory);
      _itemsStorage._selectedInCategory[item->_shopCategory] = item->_id;
    }
    _itemsStorage._buyCountsByCategory[category->_shopCategory] = 0;
  }
  _isBuilding = false;
}

void StoreController::Write() {
  if (_isBuilding || !_isWritable) return;
  TryWrite();
}

bool StoreController::TryWrite() {
  if (!_isWritable) return false;
  try {
    Saves::Save(STORAGE_FILE_NAME, _itemsStorage);
    return true;
  } catch (const RecordError& e) {
    // The record stays in memory and the next change writes it whole again; the old file is
    // intact, as a failed save never touches it.
    Log::Error("Store: cannot save the owned skins ({})", e.what());
    return false;
  }
}

void StoreController::SettlePendingCharges() {
  if (_itemsStorage._pendingCharges.empty()) return;
  for (const PendingCharge& charge : _itemsStorage._pendingCharges) {
    const int balance = Saves::SoftCurrency().Value();
    // The balance is written right after the record that holds the charge, and nothing else
    // changes it in between: a balance that is not the one after the charge was never lowered.
    if (balance == charge._balanceAfter) continue;
    Log::Info("Store: settling a shop purchase of {} that a stop left unpaid", charge._price);
    Saves::SoftCurrency().SetValue(std::max(0, balance - charge._price));
  }
  _itemsStorage._pendingCharges.clear();
  // A failed write leaves the charges in the file: the balance now equals each one's balance
  // after, so the next load leaves it alone.
  Write();
}

// ---- Changes ------------------------------------------------------------------------------------

void StoreController::OpenItem(std::string_view id, ShopCategory category) {
  EnsureLoaded();
  ShopItemSettings* item = GetItemSettings(id, category);
  if (!item || IsItemBought(id, category)) return;
  _itemsStorage._boughtItems.push_back({std::string(id), category});
  ApplySelection(*item);
  Write();
}

void StoreController::ApplySelection(ShopItemSettings& item) {
  auto it = _itemsStorage._selectedInCategory.find(item._shopCategory);
  if (it == _itemsStorage._selectedInCategory.end()) return;
  it->second = item._id;
  Write();
  OnSelectedChanged.Raise(item._shopCategory, &item);
}

void StoreController::BuyItem(std::string_view id, ShopCategory category) {
  if (!GetCategorySettings(category)) return;
  ShopItemSettings* item = GetItemSettings(id, category);
  if (!item || IsItemBought(id, category)) return;
  OpenItem(id, category);
  OnItemBought.Raise(item);
}

void StoreController::CheckGiftItem() {
  if (!Saves::CurrentGiftItemId().Value().empty()) return;
  std::vector<ShopItemSettings*> candidates;
  for (ShopItemSettings* item : GetAllItems())
    if (item->_distributionType == DistributionType::Chest && !IsItemBought(item->_id, item->_shopCategory) &&
        item->_forceWinChestNumber < 0)
      candidates.push_back(item);
  Saves::CurrentGiftItemId().SetValue(
      candidates.empty()
          ? std::string()
          : candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))]->_id);
}

void StoreController::GUIShopItem_OnSelectedChanged(ShopItemSettings* item) {
  // Only an owned skin can be put on: the shop enables its select button for owned items only,
  // and a stray event must not hand out a skin for free.
  if (!item || !IsItemBought(item->_id, item->_shopCategory)) return;
  ApplySelection(*item);
}

StoreController::PurchaseResult StoreController::Purchase(std::string_view id, ShopCategory category, int expectedPrice,
                                                          bool select) {
  EnsureLoaded();
  ShopItemSettings* item = GetItemSettings(id, category);
  if (!item) return PurchaseResult::Unknown;
  if (item->_distributionType != DistributionType::Shop) return PurchaseResult::NotSold;
  if (IsItemBought(id, category)) return PurchaseResult::Owned;
  const int price = GetPriceForCategory(category);
  if (price <= 0) return PurchaseResult::NoPrice;
  if (expectedPrice >= 0 && expectedPrice != price) return PurchaseResult::PriceChanged;
  const int balance = Saves::SoftCurrency().Value();
  if (balance < price) return PurchaseResult::TooDear;
  // A record that cannot be written would hand out a skin that is gone at the next start, paid
  // for all the same: the shop does not sell until it can be written.
  if (!_isWritable) return PurchaseResult::NotSaved;

  const ShopItemsStorage before = _itemsStorage;
  _itemsStorage._boughtItems.push_back({std::string(id), category});
  ++_itemsStorage._buyCountsByCategory[category];
  _itemsStorage._pendingCharges.push_back({price, balance - price});
  auto selection = _itemsStorage._selectedInCategory.find(category);
  const bool selects = select && selection != _itemsStorage._selectedInCategory.end();
  if (selects) selection->second = item->_id;
  if (!TryWrite()) {
    _itemsStorage = before;
    return PurchaseResult::NotSaved;
  }
  if (purchaseStepHook) purchaseStepHook(PurchaseStep::Committed);
  Saves::SoftCurrency().SetValue(balance - price);
  if (purchaseStepHook) purchaseStepHook(PurchaseStep::Charged);
  _itemsStorage._pendingCharges.clear();
  Write();

  _isPurchasing = true;
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(category);
  _isPurchasing = false;
  if (selects) OnSelectedChanged.Raise(category, item);
  OnItemBought.Raise(item);
  return PurchaseResult::Bought;
}

void StoreController::GUIShopCategory_OnCategoryItemBought(ShopCategory category) {
  if (_isPurchasing) return;
  EnsureLoaded();
  auto it = _itemsStorage._buyCountsByCategory.find(category);
  if (it == _itemsStorage._buyCountsByCategory.end()) return;
  ++it->second;
  Write();
}

void StoreController::OnEnable() {
  EnsureLoaded();
  ListenWhileEnabled(GUIShopItemEvents::OnSelectedChanged,
                     [this](ShopItemSettings* item) { GUIShopItem_OnSelectedChanged(item); });
  ListenWhileEnabled(GUIShopCategoryEvents::OnCategoryItemBought,
                     [this](ShopCategory c) { GUIShopCategory_OnCategoryItemBought(c); });
  CheckGiftItem();
}

}  // namespace sw
