#pragma once
// The chest room's prize displays: the room's main prize, and each chest, which shows its prize
// once opened.
#include "platform/anim/animator.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace sw {

class IChestRoomReward;

/// Shows one prize: a skin as its icon alone, any other prize with its text.
class GUIChestRoomBestItem : public Component {
 public:
  Ref<GameObject> _majorRewardRoot;
  Ref<UIImage> _majorRewardIcon;
  Ref<GameObject> _minorRewardRoot;
  Ref<UIImage> _minorRewardIcon;
  Ref<Text> _description;

  /// Hides both displays.
  virtual void Reset();
  virtual void SetReward(IChestRoomReward* reward);
  /// The prize on display, or null.
  IChestRoomReward* Reward() const { return _reward; }

 protected:
  IChestRoomReward* _reward = nullptr;
};

/// One chest. It appears, waits to be tapped, and opens on its prize with the animator's "Open".
class GUIChestRoomItem : public GUIChestRoomBestItem {
 public:
  static inline Event<GUIChestRoomItem*> OnClicked;

  Ref<Animator> _animator;
  Ref<Button> _openButton;

  void Reset() override;
  /// Appears after delay seconds (a frame task of the chest).
  void Show(float delay);
  /// Opens on the prize; with no prize nothing happens. The prize is paid by whoever opens the
  /// chest, before it shows: the chest only shows it.
  void OpenReward(IChestRoomReward* reward);
  /// A chest opened earlier in a visit that goes on after a restart: open at once, no fanfare.
  void ShowOpened(IChestRoomReward* reward);
  bool IsOpen() const { return _isOpen; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isOpen = false;
  bool _showPending = false;
  float _showDelay = 0;
};

}  // namespace sw
