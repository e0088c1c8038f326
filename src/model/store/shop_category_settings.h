#pragma once
#include "model/store/shop_category.h"
#include "model/store/shop_item_settings.h"

#include <memory>
#include <vector>

namespace sw {

/// One category of the catalogue: its items in display order and its price rule.
struct ShopCategorySettings {
  ShopCategory _shopCategory = ShopCategory::None;
  std::vector<std::shared_ptr<ShopItemSettings>> _shopItems;
  /// Price of the first item bought in the shop.
  int _basePrice = 0;
  /// Added for every item already bought in the shop.
  int _priceIncremention = 0;

  ShopCategory GetShopCategory() const { return _shopCategory; }
  const std::vector<std::shared_ptr<ShopItemSettings>>& ShopItems() const { return _shopItems; }
  int BasePrice() const { return _basePrice; }
  int PriceIncremention() const { return _priceIncremention; }
  int GetPrice(int buysCount) const { return _basePrice + buysCount * _priceIncremention; }
};

}  // namespace sw
