#pragma once
// Prizes of the chest room and the gift that are not skins: authored settings with a text and an
// icon. Each kind of prize says what it pays.
#include "model/ichest_room_reward.h"

#include <memory>
#include <string>

namespace sw {

class ChestRoomReward : public IChestRoomReward {
 public:
  /// Names the prize in a stored visit; unique among the authored prizes.
  std::string _id;
  std::string _description;
  std::shared_ptr<Sprite> _icon;
  /// Read through the interface; chest rooms only force skins.
  int _forceWinChestNumber = -1;

  std::string Description() const override { return _description; }
  int ForceWinChestNumber() const override { return _forceWinChestNumber; }
  std::shared_ptr<Sprite> Icon() const override { return _icon; }
  std::string RewardId() const override { return _id; }
  /// Pays the prize on its own, through a claim.
  void Claim() override;

 protected:
  ChestRoomReward() = default;
};

/// Soft currency.
class ChestRoomRewardCoins : public ChestRoomReward {
 public:
  int _coins = 0;
  void AddToClaim(RewardClaim& claim) const override;
};

}  // namespace sw
