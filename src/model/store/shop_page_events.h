#pragma once
// The shop pages' events, declared low so the store can hear them without knowing the shop's
// widgets. The shop's item cell raises OnSelectedChanged when the player taps an owned item, the
// category page OnCategoryItemBought when the player has paid for an item of its category;
// `GUIShopItem::OnSelectedChanged` and `GUIShopCategory::OnCategoryItemBought` name the same events.
#include "model/store/shop_category.h"
#include "platform/core/event.h"

namespace sw {

class ShopItemSettings;

class GUIShopItemEvents {
 public:
  static inline Event<ShopItemSettings*> OnSelectedChanged;
};

class GUIShopCategoryEvents {
 public:
  static inline Event<ShopCategory> OnCategoryItemBought;
};

}  // namespace sw
