#include "boot/store_steps.h"

#include "model/saves/saves.h"
#include "model/store/shop_page_events.h"
#include "model/store/store_controller.h"

namespace sw {

bool IsStoreStep(std::string_view step) { return step == "buy" || step == "select" || step == "claim"; }

bool RunStoreStep(std::string_view step, const std::string& itemId, std::string& error) {
  StoreController* store = StoreController::Instance();
  if (!store) return error = "no store is running", false;
  ShopItemSettings* item = store->GetItemById(itemId);
  if (!item) return error = "no shop item named " + itemId, false;
  const ShopCategory category = item->GetShopCategory();
  const bool owned = store->IsItemBought(item->Id(), category);
  if (step == "select") {
    if (!owned) return error = itemId + " is not owned", false;
    GUIShopItemEvents::OnSelectedChanged.Raise(item);
    return true;
  }
  if (owned) return error = itemId + " is owned already", false;
  if (step == "claim") {
    item->Claim();
    return true;
  }
  // The shop's own order: pay, count the purchase, hand the item over.
  if (item->GetDistributionType() != DistributionType::Shop) return error = itemId + " is not sold in the shop", false;
  const int price = store->GetPriceForCategory(category);
  if (price <= 0) return error = itemId + " has no price", false;
  if (Saves::SoftCurrency().Value() < price)
    return error = itemId + " costs " + std::to_string(price) + ", the balance is " +
                   std::to_string(Saves::SoftCurrency().Value()),
           false;
  Saves::SoftCurrency().SetValue(Saves::SoftCurrency().Value() - price);
  GUIShopCategoryEvents::OnCategoryItemBought.Raise(category);
  store->BuyItem(item->Id(), category);
  return true;
}

}  // namespace sw
