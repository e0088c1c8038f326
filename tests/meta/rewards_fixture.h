#pragma once
// The whole game with a scripted ad service, for the chest room and the gift: screens reached
// the way the result screen reaches them, videos that close when and how a test says.
#include "gui/reward_route.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_room_screen.h"
#include "meta/gift_screen.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/services/services.h"
#include "support/fake_ad_network.h"
#include "support/game_harness.h"

#include <string>
#include <vector>

namespace sw::test {

class RewardsTest : public GameTest {
 protected:
  FakeAdNetwork* ads = nullptr;
  std::string unit;

  /// Boots past the first level (the main screen) with the given values, and a video service
  /// that is ready with no video loaded.
  void BootRewards(std::vector<std::pair<std::string, std::string>> prefs = {}) {
    prefs.insert(prefs.begin(), {"current_level_key", "1"});
    configure = [this](SessionOptions& o) {
      o.reachability = InternetReachability::ReachableViaLocalAreaNetwork;
      o.makeAdNetwork = [this] {
        auto n = std::make_unique<FakeAdNetwork>();
        ads = n.get();
        return n;
      };
    };
    Boot(std::move(prefs));
    ASSERT_TRUE(ads);
    ads->Initialized();
    ASSERT_FALSE(ads->requests.empty());
    unit = ads->requests.back().unitId;
  }
  void VideoLoaded() { ads->Loaded(unit); }
  /// The shown video's notifications: shown, the reward when earned, closed.
  void VideoEnds(bool earned) {
    ads->Shown(unit);
    if (earned) ads->Reward(unit);
    ads->Closed(unit);
  }

  /// Where the result screen's "go on" leads, and the screen's first frames.
  void GoOn() {
    ShowChestRoomOrGift();
    Frames(2);
  }
  static ChestRoomScreen* Room() { return dynamic_cast<ChestRoomScreen*>(Gui()->FindScreen(ScreenTypes::ChestRoom)); }
  static GiftScreen* Gift() { return dynamic_cast<GiftScreen*>(Gui()->FindScreen(ScreenTypes::Gift)); }
  static int Keys() { return Saves::ChestKeysCount().Value(); }
  static int Coins() { return Saves::SoftCurrency().Value(); }
  /// Lets the chests appear (0.1 s apart, then their spawn).
  void ChestsAppear() { Frames(90); }
  bool OpenChest(int n) { return Click("Chest" + std::to_string(n)); }
};

}  // namespace sw::test
