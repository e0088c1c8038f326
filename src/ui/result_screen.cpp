#include "ui/result_screen.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "gui/reward_route.h"
#include "model/game_events.h"
#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "platform/core/log.h"
#include "services/advertising_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace sw {

void GUIResultKeyController::OnEnable() {
  const int held = Saves::ChestKeysCount().Value();
  for (std::size_t i = 0; i < _keys.size(); ++i)
    if (GameObject* key = _keys[i].Get()) key->SetActive(static_cast<int>(i) < held);
}

void ResultScreen::OnEnable() {
  if (Button* b = _claimRewardButton.Get()) ListenWhileEnabled(b->onClick, [this] { ClaimRewardButtonHandler(); });
  if (Button* b = _claimAdsRewardButton.Get())
    ListenWhileEnabled(b->onClick, [this] { ClaimAdsRewardButtonHandler(); });
}

void ResultScreen::Show(std::shared_ptr<IData> data) {
  auto result = std::dynamic_pointer_cast<LevelResultInfo>(data);
  ++_showSerial;
  _videoPending = false;
  _claimed = false;
  // A ghost made for an earlier result would show another level's target.
  if (ResultGhost* g = _ghost.Get()) g->Reset();
  if (GUIResultBreakdown* b = _guiBreakdown.Get())
    b->Show(result && result->_breakdown ? &*result->_breakdown : nullptr);
  if (!result) {
    // Only a level's finish shows this screen; without a result there is nothing to pay.
    Log::Error("ResultScreen: shown without a level result");
    _claimed = true;
    return;
  }
  _result = result;
  _reward = std::max(result->_resultProgressInfo.Reward(), 0);
  if (Text* t = _incomeLabel.Get()) t->SetText("+" + std::to_string(_reward));
  const std::int64_t multiplied = static_cast<std::int64_t>(_reward) * _adsRewardMultiplier;
  if (Text* t = _adsIncomeLabel.Get()) t->SetText(std::to_string(multiplied));
  if (GUIResultProgress* p = _guiProgress.Get()) p->Activate(result->_progress);
}

void ResultScreen::ClaimRewardButtonHandler() {
  // While a video for this result plays, its answer decides: a press now would pay a second time.
  if (_claimed || _videoPending) return;
  ClaimReward(_reward);
}

void ResultScreen::ClaimAdsRewardButtonHandler() {
  if (_claimed || _videoPending) return;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads) return;
  _videoPending = true;
  const std::uint64_t serial = _showSerial;
  ads->ShowRewarded("Result", AdvertisingManager::BoundTo(
                                  this, [serial](ResultScreen& s, bool earned) { s.OnVideoClosed(serial, earned); }));
  // No video: the answer never comes (the popup says why) and both buttons stay usable.
  if (!ads->IsAwaitingClose()) _videoPending = false;
}

void ResultScreen::OnVideoClosed(std::uint64_t showSerial, bool earned) {
  if (showSerial != _showSerial) return;
  _videoPending = false;
  if (!earned || _claimed) return;
  const std::int64_t multiplied = static_cast<std::int64_t>(_reward) * _adsRewardMultiplier;
  ClaimReward(static_cast<std::int32_t>(std::min<std::int64_t>(multiplied, std::numeric_limits<std::int32_t>::max())));
}

void ResultScreen::ClaimReward(std::int32_t reward) {
  // Marked first: whatever the payment or the next screen sets off, this result pays once.
  _claimed = true;
  Level* level = nullptr;
  if (GameController* gc = GameController::Instance()) level = gc->CurrentLevel();
  const bool advance = level && level->LevelIndex() == Saves::CurrentLevel().Value();
  // The coins, the keys and the level it leads to are written as one claim before any of them.
  RewardClaim claim;
  claim._source = "result";
  claim.Add(Saves::SoftCurrency(), std::max(reward, 0));
  if (_isChestRoomDebug) claim.Set(Saves::ChestKeysCount(), 3);
  if (advance) claim.Set(Saves::CurrentLevel(), Saves::CurrentLevel().Value() + 1);
  RewardClaims::Pay(std::move(claim));
  ShowChestRoomOrGift();
}

}  // namespace sw
