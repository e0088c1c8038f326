#pragma once
#include "model/store/shop_category.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class GUIShopItem;

/// One page of a shop category: up to six cells, all of one distribution (shop or chest).
class GUISkinGroup : public Component {
 public:
  DistributionType GetDistributionType() const { return _distributionType; }
  const std::vector<GUIShopItem*>& Items() const { return _items; }
  /// Where the cells go (the page's grid).
  Ref<Transform> _cellParent;

  void Initialize(DistributionType distributionType, std::vector<GUIShopItem*> items) {
    _distributionType = distributionType;
    _items = std::move(items);
  }

 private:
  DistributionType _distributionType = DistributionType::Shop;
  // The cells are children of the page and go with it.
  std::vector<GUIShopItem*> _items;
};

}  // namespace sw
