#pragma once
#include <memory>
#include <string>

namespace sw {

struct Sprite;
struct RewardClaim;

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
  /// Names the prize among the chest room's and the gift's (a skin's id, a coins prize's own id),
  /// so that a visit stored between runs can find its prizes again.
  virtual std::string RewardId() const = 0;
  /// Adds what the prize pays to a claim that pays it together with what the moment costs (the
  /// key a chest spends), so that a kill pays both or neither (model/reward_claim.h).
  virtual void AddToClaim(RewardClaim& claim) const = 0;
};

}  // namespace sw
