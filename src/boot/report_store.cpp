/*
 * Walks the store's items category by category and records what is on offer, owned and selected,
 * with the soft-currency balance beside the categories.
 */
#include "boot/report_store.h"

#include "model/saves/saves.h"
#include "model/store/store_controller.h"

namespace sw {

nlohmann::json StoreReport() {
  using nlohmann::json;
  StoreController* store = StoreController::Instance();
  if (!store) return nullptr;
  json r = json::object();
  // The categories are spelled out, so a new one has to be added here to be reported.
  for (ShopCategory category : {ShopCategory::Spool, ShopCategory::Thread, ShopCategory::Brush}) {
    json c;
    json items = json::array(), owned = json::array();
    for (const auto& item : store->GetItemsByCategory(category)) {
      items.push_back(item->Id());
      // Ownership is asked only for listed items, so "owned" is a part of "items" in the same
      // order.
      if (store->IsItemBought(item->Id(), category)) owned.push_back(item->Id());
    }
    c["items"] = items;
    ShopItemSettings* selected = store->GetSelected(category);
    c["selected"] = selected ? json(selected->Id()) : json(nullptr);
    c["owned"] = owned;
    c["buys"] = store->GetBuyCount(category);
    c["price"] = store->GetPriceForCategory(category);
    r[std::string(ShopCategoryName(category))] = c;
  }
  r["soft"] = Saves::SoftCurrency().Value();
  return r;
}

}  // namespace sw
