#include "meta/gift_screen.h"

#include "model/game_events.h"
#include "model/reward_claim.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_placements.h"
#include "services/advertising_manager.h"

#include <cmath>

namespace sw {

namespace {

void SetShown(const Ref<Button>& b, bool on) {
  if (Button* button = b.Get()) button->gameObject()->SetActive(on);
}

std::string Percent(double p) { return std::to_string(static_cast<int>(std::trunc(p * 100.0))) + "%"; }

}  // namespace

void GiftScreen::OnEnable() {
  SetShown(_continueButton, false);
  SetShown(_noButton, false);
  SetShown(_yesButton, false);
  _isGiftChecking = false;
  _isFilled = false;
  _leaving = false;
  _videoPending = false;

  StoreController* store = StoreController::Instance();
  const std::string& giftId = Saves::CurrentGiftItemId().Value();
  _reward = store && !giftId.empty() ? store->GetItemById(giftId) : nullptr;
  if (!_reward) _reward = _rewardReplacement.get();
  std::shared_ptr<Sprite> icon = _reward ? _reward->Icon() : nullptr;
  if (UIImage* back = _backImage.Get()) back->sprite = icon;
  if (UIImage* fill = _fillImage.Get()) fill->sprite = icon;

  const double start = Saves::CurrentGiftItemProgress().Value();
  _targetProgress = _progressPerResult + start;
  // This visit's step is the player's from the moment the screen shows: written now, not when
  // the screen goes, so that a kill during the fill keeps it. A complete gift waits for the
  // player's choice and is never stored complete.
  if (_targetProgress < COMPLETE) Saves::CurrentGiftItemProgress().SetValue(_targetProgress);
  SetShownProgress(start);
  StartTask(FillAnimation(start));

  if (Button* b = _continueButton.Get()) ListenWhileEnabled(b->onClick, [this] { ContinueButton_OnClick(); });
  if (Button* b = _noButton.Get()) ListenWhileEnabled(b->onClick, [this] { NoButton_OnClick(); });
  if (Button* b = _yesButton.Get()) ListenWhileEnabled(b->onClick, [this] { YesButton_OnClick(); });
}

void GiftScreen::Update() {
  // A video whose close never comes back to this screen (its answer lost with the ad service)
  // must not keep the screen's buttons shut: once no video is showing, the screen is free again.
  if (!_videoPending) return;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads || !ads->IsAwaitingClose()) _videoPending = false;
}

void GiftScreen::OnDisable() {
  if (!_isGiftChecking && _targetProgress < COMPLETE) Saves::CurrentGiftItemProgress().SetValue(_targetProgress);
  _videoPending = false;
}

void GiftScreen::SetShownProgress(double p) {
  if (Text* label = _percentLabel.Get()) label->SetText(Percent(p));
  if (UIImage* fill = _fillImage.Get()) fill->fillAmount = static_cast<float>(1.0 - std::clamp(p, 0.0, 1.0));
  // The bar grows rather than being cut, so its round ends stay round; it never gets narrower
  // than its own caps.
  if (UIImage* bar = _progressBar.Get())
    if (auto* rect = dynamic_cast<RectTransform*>(bar->transform()))
      rect->SetAnchorMax({std::max(0.08f, static_cast<float>(std::clamp(p, 0.0, 1.0))), 1.0f});
}

Task GiftScreen::FillAnimation(double start) {
  float t = 0;
  while (t < _duration) {
    SetShownProgress(start + (_targetProgress - start) * static_cast<double>(t / _duration));
    t += Time::deltaTime();
    co_await NextFrame();
  }
  SetShownProgress(_targetProgress);
  if (Text* label = _percentLabel.Get()) label->SetText(Percent(_targetProgress));
  _isFilled = true;
  if (_targetProgress >= COMPLETE) {
    SetShown(_noButton, true);
    SetShown(_yesButton, true);
    _isGiftChecking = true;
  } else {
    SetShown(_continueButton, true);
  }
}

void GiftScreen::ChooseNewGift() {
  if (StoreController* store = StoreController::Instance()) store->CheckGiftItem();
  _isGiftChecking = false;
  _targetProgress = 0;
}

void GiftScreen::ContinueButton_OnClick() {
  if (_leaving || _videoPending) return;
  _leaving = true;
  GameEvents::OnGameRestarted.Raise();
}

void GiftScreen::NoButton_OnClick() {
  if (_leaving || _videoPending || !_isGiftChecking) return;
  _leaving = true;
  // The gift and its progress go together; the store then picks the next gift (a kill before it
  // does leaves an empty id, which the store fills at the next start).
  RewardClaim claim;
  claim._source = "gift declined";
  claim.Set(Saves::CurrentGiftItemProgress(), 0.0).Set(Saves::CurrentGiftItemId(), "");
  RewardClaims::Pay(std::move(claim));
  ChooseNewGift();
  GameEvents::OnGameRestarted.Raise();
}

void GiftScreen::YesButton_OnClick() {
  if (_leaving || _videoPending || !_isGiftChecking) return;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads) return;
  const std::uint64_t request = ++_videoRequest;
  _videoPending = true;
  ads->ShowRewarded(ADPlacements::GIFT_SCREEN, AdvertisingManager::BoundTo(this, [request](GiftScreen& s, bool earned) {
                      s.OnGiftVideoClosed(request, earned);
                    }));
  if (!ads->IsAwaitingClose() && request == _videoRequest) _videoPending = false;
}

void GiftScreen::OnGiftVideoClosed(std::uint64_t request, bool earned) {
  if (request != _videoRequest || !_videoPending) return;
  _videoPending = false;
  // A video closed early changes nothing: the player may still decline or try again.
  if (!earned || !_isGiftChecking || !_reward) return;
  _leaving = true;
  RewardClaim claim;
  claim._source = "gift";
  _reward->AddToClaim(claim);
  claim.Set(Saves::CurrentGiftItemProgress(), 0.0).Set(Saves::CurrentGiftItemId(), "");
  RewardClaims::Pay(std::move(claim));
  ChooseNewGift();
  GameEvents::OnGameRestarted.Raise();
}

}  // namespace sw
