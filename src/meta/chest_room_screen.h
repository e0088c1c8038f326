#pragma once
// The chest room: nine chests, the room's main prize, and the keys in hand. Each key opens one
// chest of the player's choice; the k-th chest opened gives the k-th prize of a sequence drawn
// when the room opens. Out of keys, a rewarded video gives three more, up to nine chests.
#include "gui/gui_screen.h"
#include "meta/chest_room_controller.h"
#include "meta/gui_chest_room_item.h"
#include "model/chest_room_visit.h"

#include <cstdint>
#include <vector>

namespace sw {

class ChestRoomScreen : public GUIScreen {
 public:
  ChestRoomScreen() { _screenType = ScreenTypes::ChestRoom; }

  // Authored in the layout.
  Ref<Button> _addKeysButton;
  Ref<Button> _continueButton;
  Ref<Button> _noButton;
  std::vector<Ref<GameObject>> _keys;
  Ref<GUIChestRoomBestItem> _bestProfitItem;

  int CurrentAttempt() const { return _currentAttempt; }
  const std::vector<IChestRoomReward*>& Rewards() const { return _rewards; }
  IChestRoomReward* MajorReward() const { return _majorReward; }
  /// The chests in screen order.
  const std::vector<GUIChestRoomItem*>& Chests() const { return _chests; }
  /// A rewarded video for keys is showing.
  bool IsVideoPending() const { return _videoPending; }
  /// What this visit has opened so far (as stored).
  const ChestRoomVisit& Visit() const { return _visit; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void UpdateKeys();
  void DrawOrResume();
  void GUIChestRoomItem_OnClicked(GUIChestRoomItem* item);
  void AddKeysButton_OnClick();
  void OnKeysVideoClosed(std::uint64_t request, bool earned);
  void Leave();

  int _currentAttempt = 0;
  ChestRoomController* _chestRoomController = nullptr;
  std::vector<IChestRoomReward*> _rewards;
  IChestRoomReward* _majorReward = nullptr;
  std::vector<GUIChestRoomItem*> _chests;
  ChestRoomVisit _visit;
  bool _videoPending = false;
  std::uint64_t _videoRequest = 0;
  bool _leaving = false;
};

}  // namespace sw
