#include "meta/chest_room_screen.h"

#include "model/game_events.h"
#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "platform/core/log.h"
#include "services/ad_placements.h"
#include "services/advertising_manager.h"

#include <algorithm>

namespace sw {

namespace {

void SetShown(const Ref<Button>& b, bool on) {
  if (Button* button = b.Get()) button->gameObject()->SetActive(on);
}

// Closing a visit: the room number moves on and the stored visit goes, in one claim, so a kill
// never leaves a closed room that would open again or a new number with the old prizes.
void CloseVisit() {
  RewardClaim claim;
  claim._source = "chest room closed";
  claim.Add(Saves::ChestRoomNumber(), 1).Set(Saves::ChestRoomVisit(), "");
  RewardClaims::Pay(std::move(claim));
}

}  // namespace

void ChestRoomScreen::OnEnable() {
  _chests = GetComponentsInChildren<GUIChestRoomItem>();
  for (std::size_t i = 0; i < _chests.size(); ++i) {
    _chests[i]->Reset();
    _chests[i]->Show(static_cast<float>(i) * 0.1f);
  }
  _currentAttempt = 0;
  _leaving = false;
  _videoPending = false;
  _chestRoomController = ChestRoomController::Instance();
  SetShown(_addKeysButton, false);
  SetShown(_continueButton, false);
  SetShown(_noButton, false);
  DrawOrResume();
  UpdateKeys();

  ListenWhileEnabled(GUIChestRoomItem::OnClicked, [this](GUIChestRoomItem* item) { GUIChestRoomItem_OnClicked(item); });
  if (Button* b = _addKeysButton.Get()) ListenWhileEnabled(b->onClick, [this] { AddKeysButton_OnClick(); });
  if (Button* b = _continueButton.Get()) ListenWhileEnabled(b->onClick, [this] { Leave(); });
  if (Button* b = _noButton.Get()) ListenWhileEnabled(b->onClick, [this] { Leave(); });
}

void ChestRoomScreen::Update() {
  // A video whose close never comes back to this screen (its answer lost with the ad service)
  // must not keep the screen's buttons shut: once no video is showing, the screen is free again.
  if (!_videoPending) return;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads || !ads->IsAwaitingClose()) _videoPending = false;
}

void ChestRoomScreen::OnDisable() {
  // The room number moves on when the player leaves through the room's buttons (Leave). A room
  // closed any other way (the game quit, a kill) keeps its visit, which goes on next time.
  _videoPending = false;
}

void ChestRoomScreen::DrawOrResume() {
  _rewards.clear();
  _majorReward = nullptr;
  std::optional<ChestRoomVisit> stored = ChestRoomVisit::Current();
  if (stored && stored->CurrentAttempt() >= ChestRoomVisit::CHEST_COUNT) {
    // Every chest was opened but the room was never left: that visit is over.
    CloseVisit();
    stored.reset();
  }
  if (stored && _chestRoomController) {
    _visit = *stored;
    for (const std::string& id : _visit._prizes) _rewards.push_back(_chestRoomController->FindReward(id));
    if (_visit._major >= 0 && _visit._major < static_cast<int>(_rewards.size()))
      _majorReward = _rewards[static_cast<std::size_t>(_visit._major)];
    _currentAttempt = _visit.CurrentAttempt();
    for (int k = 0; k < _currentAttempt; ++k) {
      const auto chest = static_cast<std::size_t>(_visit._openedChests[static_cast<std::size_t>(k)]);
      if (chest < _chests.size()) _chests[chest]->ShowOpened(_rewards[static_cast<std::size_t>(k)]);
    }
  } else {
    if (_chestRoomController) _rewards = _chestRoomController->GetRewards(_majorReward);
    _visit = {};
    _visit._roomNumber = Saves::ChestRoomNumber().Value();
    _visit._major = -1;
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
      _visit._prizes.push_back(_rewards[i] ? _rewards[i]->RewardId() : std::string());
      if (_rewards[i] && _rewards[i] == _majorReward && _visit._major < 0) _visit._major = static_cast<int>(i);
    }
    // Drawn once: a restart goes on with these prizes instead of drawing again.
    Saves::ChestRoomVisit().SetValue(_visit.Encode());
  }
  if (GUIChestRoomBestItem* best = _bestProfitItem.Get()) best->SetReward(_majorReward);
}

void ChestRoomScreen::UpdateKeys() {
  const int keys = Saves::ChestKeysCount().Value();
  for (std::size_t i = 0; i < _keys.size(); ++i)
    if (GameObject* k = _keys[i].Get()) k->SetActive(static_cast<int>(i) < keys);
  const bool offerKeys = keys <= 0 && _currentAttempt < ChestRoomVisit::CHEST_COUNT;
  SetShown(_addKeysButton, offerKeys);
  SetShown(_continueButton, _currentAttempt > ChestRoomVisit::CHEST_COUNT - 1);
  SetShown(_noButton, offerKeys);
}

void ChestRoomScreen::GUIChestRoomItem_OnClicked(GUIChestRoomItem* item) {
  if (_leaving || _videoPending || !item || item->IsOpen()) return;
  if (Saves::ChestKeysCount().Value() <= 0 || _currentAttempt >= static_cast<int>(_rewards.size())) return;
  const auto at = std::find(_chests.begin(), _chests.end(), item);
  if (at == _chests.end()) return;
  const int chest = static_cast<int>(at - _chests.begin());
  IChestRoomReward* reward = _rewards[static_cast<std::size_t>(_currentAttempt)];

  // The key, the visit's progress and the prize are paid together, before the chest shows it.
  ChestRoomVisit next = _visit;
  next._openedChests.push_back(chest);
  RewardClaim claim;
  claim._source = "chest " + std::to_string(_currentAttempt + 1);
  claim.Add(Saves::ChestKeysCount(), -1).Set(Saves::ChestRoomVisit(), next.Encode());
  if (reward) reward->AddToClaim(claim);
  RewardClaims::Pay(std::move(claim));
  _visit = std::move(next);

  ++_currentAttempt;
  UpdateKeys();
  item->OpenReward(reward);
}

void ChestRoomScreen::AddKeysButton_OnClick() {
  if (_leaving || _videoPending) return;
  if (Saves::ChestKeysCount().Value() > 0 || _currentAttempt >= ChestRoomVisit::CHEST_COUNT) return;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads) return;
  const std::uint64_t request = ++_videoRequest;
  _videoPending = true;
  ads->ShowRewarded(ADPlacements::CHEST_ROOM,
                    AdvertisingManager::BoundTo(
                        this, [request](ChestRoomScreen& s, bool earned) { s.OnKeysVideoClosed(request, earned); }));
  // No video was ready: the manager has said why and will never call back.
  if (!ads->IsAwaitingClose() && request == _videoRequest) _videoPending = false;
}

void ChestRoomScreen::OnKeysVideoClosed(std::uint64_t request, bool earned) {
  // Only the answer to the request this screen is waiting for counts: a late or second answer
  // pays nothing.
  if (request != _videoRequest || !_videoPending) return;
  _videoPending = false;
  if (!earned) return;
  RewardClaim claim;
  claim._source = "chest room keys";
  claim.Set(Saves::ChestKeysCount(), MAX_CHEST_KEYS);
  RewardClaims::Pay(std::move(claim));
  UpdateKeys();
}

void ChestRoomScreen::Leave() {
  if (_leaving || _videoPending) return;
  _leaving = true;
  CloseVisit();
  GameEvents::OnGameRestarted.Raise();
}

}  // namespace sw
