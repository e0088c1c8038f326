#pragma once
#include <vector>

namespace sw {

class ShopItemSettings;

/// The skins a chest room may give (the store implements it).
class IChestItemsProvider {
 public:
  virtual ~IChestItemsProvider() = default;
  virtual std::vector<ShopItemSettings*> GetItems() = 0;
};

}  // namespace sw
