#pragma once
// Draws the prizes of a chest room visit: the main prize (a chest-only skin, forced by the room
// number or drawn at random, or a fallback when no skin is left), its place in the sequence, and
// minor prizes around it from one authored combination.
#include "meta/chest_room_reward.h"
#include "model/store/ichest_items_provider.h"
#include "platform/core/scene_singleton.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sw {

class ShopItemSettings;

struct MinorRewardsInfo {
  std::vector<std::shared_ptr<ChestRoomReward>> _minorRewards;
};

class ChestRoomController : public SceneSingleton<ChestRoomController> {
 public:
  static constexpr int PRIZE_COUNT = 9;

  // Authored.
  std::shared_ptr<ChestRoomReward> _majorMinorReward;
  std::vector<MinorRewardsInfo> _minorCombinations;

  /// The nine prizes in the order chests open them; the main prize goes out through majorReward.
  /// A position may be null when the drawn combination has too few prizes.
  std::vector<IChestRoomReward*> GetRewards(IChestRoomReward*& majorReward);
  /// Where the main prize lies for a room number: the third chest in the first room, later the
  /// fourth to sixth (seven rooms in ten) or the seventh to ninth.
  static int MajorRewardPosition(int chestRoomNumber);
  /// A prize by its id among the authored prizes and the store's skins, or null: a stored visit
  /// finds its prizes again.
  IChestRoomReward* FindReward(std::string_view id) const;
  /// The skins offered at the last draw.
  const std::vector<ShopItemSettings*>& MajorRewards() const { return _majorRewards; }
  IChestItemsProvider* Provider() const { return _provider; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<ShopItemSettings*> _majorRewards;
  IChestItemsProvider* _provider = nullptr;
};

}  // namespace sw
