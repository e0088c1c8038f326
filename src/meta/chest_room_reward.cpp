/*
 * Pays a prize on its own by gathering what AddToClaim adds into one claim, sourced by its id.
 */
#include "meta/chest_room_reward.h"

#include "model/reward_claim.h"
#include "model/saves/saves.h"

namespace sw {

void ChestRoomReward::Claim() {
  RewardClaim claim;
  claim._source = _id;
  AddToClaim(claim);
  RewardClaims::Pay(std::move(claim));
}

void ChestRoomRewardCoins::AddToClaim(RewardClaim& claim) const { claim.Add(Saves::SoftCurrency(), _coins); }

}  // namespace sw
