#pragma once
// The gift: every result that does not open the chest room fills the gift's picture by a step.
// Once full the player takes it for a rewarded video or declines it; either way a new gift is
// chosen and the progress starts again.
#include "gui/gui_screen.h"
#include "meta/chest_room_reward.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <memory>

namespace sw {

class GiftScreen : public GUIScreen {
 public:
  /// The progress at which the gift is complete (a hair below 1, so that steps that add up to a
  /// whole in floating point still complete it).
  static constexpr double COMPLETE = 0.99;

  GiftScreen() { _screenType = ScreenTypes::Gift; }

  // Authored.
  Ref<UIImage> _fillImage;
  Ref<UIImage> _backImage;
  Ref<Text> _percentLabel;
  /// A bar under the picture that grows with the progress (optional; stretched in its track).
  Ref<UIImage> _progressBar;
  float _duration = 1.0f;
  float _progressPerResult = 0.25f;
  std::shared_ptr<ChestRoomRewardCoins> _rewardReplacement;
  Ref<Button> _continueButton;
  Ref<Button> _noButton;
  Ref<Button> _yesButton;

  IChestRoomReward* Reward() const { return _reward; }
  double TargetProgress() const { return _targetProgress; }
  bool IsGiftChecking() const { return _isGiftChecking; }
  bool IsVideoPending() const { return _videoPending; }
  /// The fill animation has finished and the buttons are up.
  bool IsFilled() const { return _isFilled; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  Task FillAnimation(double start);
  void SetShownProgress(double p);
  void ContinueButton_OnClick();
  void NoButton_OnClick();
  void YesButton_OnClick();
  void OnGiftVideoClosed(std::uint64_t request, bool earned);
  void ChooseNewGift();

  IChestRoomReward* _reward = nullptr;
  double _targetProgress = 0;
  bool _isGiftChecking = false;
  bool _isFilled = false;
  bool _videoPending = false;
  std::uint64_t _videoRequest = 0;
  bool _leaving = false;
};

}  // namespace sw
