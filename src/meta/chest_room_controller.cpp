/*
 * Draws the ordered prizes of a chest room visit and later turns stored prize ids back into
 * objects. Enabling looks up the skin provider; a draw then takes the room number from the saves,
 * settles the main prize and its place, and fills the other places from one minor combination.
 */
#include "meta/chest_room_controller.h"

#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "model/store/shop_item_settings.h"
#include "model/store/store_controller.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"

namespace sw {

namespace {

// The first match in the loaded scenes wins. The search runs only on enable, so the provider's
// scene must be loaded by then.
IChestItemsProvider* FindProvider() {
  for (const std::string& name : SceneManager::LoadedSceneNames()) {
    Scene* scene = SceneManager::GetSceneByName(name);
    if (!scene) continue;
    for (GameObject* root : scene->GetRootGameObjects())
      for (Component* c : root->GetComponentsInChildren<Component>())
        if (auto* p = dynamic_cast<IChestItemsProvider*>(c)) return p;
  }
  return nullptr;
}

}  // namespace

void ChestRoomController::Awake() {
  // A prize whose payment a kill cut short is paid before this run can pay anything else. A gift
  // taken or declined empties the gift id: the store then chooses the next gift.
  if (RewardClaims::Recover())
    if (StoreController* store = StoreController::Instance()) store->CheckGiftItem();
}

void ChestRoomController::OnEnable() { _provider = FindProvider(); }

// Positions count from 0 and the upper bound is excluded: Range(3, 6) gives 3, 4 or 5.
int ChestRoomController::MajorRewardPosition(int chestRoomNumber) {
  if (chestRoomNumber == 0) return 2;
  return Random::Value() > 0.3f ? Random::Range(3, 6) : Random::Range(6, 9);
}

std::vector<IChestRoomReward*> ChestRoomController::GetRewards(IChestRoomReward*& majorReward) {
  const int room = Saves::ChestRoomNumber().Value();
  _majorRewards = _provider ? _provider->GetItems() : std::vector<ShopItemSettings*>{};
  majorReward = nullptr;
  for (ShopItemSettings* item : _majorRewards)
    if (item->ForceWinChestNumber() == room) {
      majorReward = item;
      break;
    }
  // A skin forced for this room wins over the random draw; with no skins offered, the authored
  // fallback is used.
  if (!majorReward && !_majorRewards.empty())
    majorReward = _majorRewards[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_majorRewards.size())))];
  if (!majorReward) majorReward = _majorMinorReward.get();

  const int majorPosition = MajorRewardPosition(room);
  std::vector<ChestRoomReward*> pool;
  if (!_minorCombinations.empty()) {
    const MinorRewardsInfo& combination =
        _minorCombinations[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_minorCombinations.size())))];
    for (const auto& r : combination._minorRewards) pool.push_back(r.get());
  }
  std::vector<IChestRoomReward*> rewards;
  for (int i = 0; i < PRIZE_COUNT; ++i) {
    if (i == majorPosition) {
      rewards.push_back(majorReward);
    } else if (pool.empty()) {
      rewards.push_back(nullptr);
    } else {
      // Drawing removes the entry, so none is used twice: a pool of 5 fills the first 5 minor
      // places and leaves the last 3 null.
      const auto at = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
      rewards.push_back(pool[at]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  return rewards;
}

IChestRoomReward* ChestRoomController::FindReward(std::string_view id) const {
  // A stored visit writes an empty id for a null place, so it must come back as null.
  if (id.empty()) return nullptr;
  if (_majorMinorReward && _majorMinorReward->_id == id) return _majorMinorReward.get();
  for (const MinorRewardsInfo& c : _minorCombinations)
    for (const auto& r : c._minorRewards)
      if (r && r->_id == id) return r.get();
  if (StoreController* store = StoreController::Instance()) return store->GetItemById(id);
  return nullptr;
}

}  // namespace sw
