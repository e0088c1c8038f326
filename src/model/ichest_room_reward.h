#pragma once
#include <memory>
#include <string>

namespace sw {

struct Sprite;

/// A prize of the chest room or the gift: a skin from the store or another kind of reward.
class IChestRoomReward {
 public:
  virtual ~IChestRoomReward() = default;
  /// Empty for a prize that shows as its icon alone (a skin).
  virtual std::string Description() const = 0;
  /// The chest room visit that always gives this prize, or -1.
  virtual int ForceWinChestNumber() const = 0;
  virtual std::shared_ptr<Sprite> Icon() const = 0;
  /// Gives the prize to the player.
  virtual void Claim() = 0;
};

}  // namespace sw
