/*
 * Carries out one shop step of a script against the running store. RunStoreStep first finds the
 * item and whether it is owned, then branches: select needs an owned item, while claim and buy
 * need one not owned yet. Failures put the reason in error and return false through the comma
 * operator.
 */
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
  // From here a step that is not "claim" is treated as a purchase, so callers must filter names
  // with IsStoreStep first.
  if (owned) return error = itemId + " is owned already", false;
  if (step == "claim") {
    item->Claim();
    return true;
  }
  // The shop's own purchase: the coins and the skin in one commit.
  using R = StoreController::PurchaseResult;
  // Read before the purchase, because buying raises the count that sets the next price.
  const int price = store->GetPriceForCategory(category);
  switch (store->Purchase(item->Id(), category)) {
    case R::Bought: return true;
    case R::NotSold: return error = itemId + " is not sold in the shop", false;
    case R::TooDear:
      return error = itemId + " costs " + std::to_string(price) + ", the balance is " +
                     std::to_string(Saves::SoftCurrency().Value()),
             false;
    case R::NotSaved: return error = "the owned skins cannot be saved, so nothing is sold", false;
    default: return error = itemId + " has no price", false;
  }
}

}  // namespace sw
