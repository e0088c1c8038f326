#pragma once
// The end of a level: the progress counting up with its stars, the measures it was made of, the
// tier's reward, the same reward multiplied for watching a video, and the keys held; a compare
// view lays the target's form over the player's spool. A claim pays once, advances the level when it
// was the next one in sequence, and moves on to the chest room (three keys) or the gift.
#include "gui/gui_screen.h"
#include "model/level_result_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/gui_result_breakdown.h"
#include "ui/gui_result_progress.h"
#include "ui/result_ghost.h"

#include <cstdint>
#include <vector>

namespace sw {

/// The key icons of the result screen, shown for the keys held when it opens.
class GUIResultKeyController : public Component {
 public:
  std::vector<Ref<GameObject>> _keys;

 protected:
  void OnEnable() override;
};

class ResultScreen : public GUIScreen {
 public:
  ResultScreen() { _screenType = ScreenTypes::Result; }

  // Authored in the layout.
  Ref<Button> _claimRewardButton;
  Ref<Button> _claimAdsRewardButton;
  int _adsRewardMultiplier = 3;
  Ref<Text> _incomeLabel;
  Ref<Text> _adsIncomeLabel;
  Ref<GUIResultProgress> _guiProgress;
  /// What the progress was made of, under its bar; and the compare view over the spool.
  Ref<GUIResultBreakdown> _guiBreakdown;
  Ref<ResultGhost> _ghost;
  bool _isChestRoomDebug = false;

  void Show(std::shared_ptr<IData> data) override;
  void ClaimRewardButtonHandler();
  void ClaimAdsRewardButtonHandler();

  int Reward() const { return _reward; }
  bool IsClaimed() const { return _claimed; }
  /// A video for this result is showing and its answer has not come.
  bool IsWaitingForVideo() const { return _videoPending; }
  const LevelResultInfo* Result() const { return _result ? _result.get() : nullptr; }

 protected:
  void OnEnable() override;

 private:
  void ClaimReward(std::int32_t reward);
  void OnVideoClosed(std::uint64_t showSerial, bool earned);

  std::int32_t _reward = 0;
  bool _claimed = false;
  bool _videoPending = false;
  // Which Show a video was asked from: a late answer meant for an earlier result is ignored.
  std::uint64_t _showSerial = 0;
  std::shared_ptr<const LevelResultInfo> _result;
};

}  // namespace sw
