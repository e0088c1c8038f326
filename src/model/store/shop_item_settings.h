#pragma once
// The skins of the store's catalogue: authored once per item, read by the store, the coil, the
// thread materials, the brushes, the shop, the chest room and the gift.
#include "model/ichest_room_reward.h"
#include "model/store/shop_category.h"
#include "model/store/thread_material_info.h"
#include "platform/core/object.h"

#include <functional>
#include <memory>
#include <string>

namespace sw {

struct Sprite;

class ShopItemSettings : public IChestRoomReward {
 public:
  std::string _id;
  ShopCategory _shopCategory = ShopCategory::None;
  DistributionType _distributionType = DistributionType::Shop;
  /// Makes the icon the first time it is asked for (icons are rendered from the item's model,
  /// which needs the run's renderer); the picture is kept from then on.
  std::function<std::shared_ptr<Sprite>()> _iconSource;
  int _forceWinChestNumber = -1;
  bool _isUnlockedOnStart = false;

  const std::string& Id() const { return _id; }
  ShopCategory GetShopCategory() const { return _shopCategory; }
  DistributionType GetDistributionType() const { return _distributionType; }
  bool IsUnlockedOnStart() const { return _isUnlockedOnStart; }
  /// Asks the store.
  bool IsBought() const;

  std::string Description() const override { return {}; }
  int ForceWinChestNumber() const override { return _forceWinChestNumber; }
  std::shared_ptr<Sprite> Icon() const override;
  /// Makes the skin owned and selected through the store (free: prizes are not paid for).
  void Claim() override;
  std::string RewardId() const override { return _id; }
  void AddToClaim(RewardClaim& claim) const override;

 private:
  mutable std::shared_ptr<Sprite> _icon;
};

/// A spool body: the template the game coil and the shop preview put on.
class ShopItemSpoolSettings : public ShopItemSettings {
 public:
  Prefab _spoolObject;
  const Prefab& SpoolObject() const { return _spoolObject; }
};

/// A thread skin: its materials.
class ShopItemThreadSettings : public ShopItemSettings {
 public:
  ThreadMaterialInfo _materialInfo;
  const ThreadMaterialInfo& MaterialInfo() const { return _materialInfo; }
};

/// A brush: the template the colour stage and the shop preview create.
class ShopItemBrushSettings : public ShopItemSettings {
 public:
  Prefab _brush;
  const Prefab& Brush() const { return _brush; }
};

}  // namespace sw
