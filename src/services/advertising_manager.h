#pragma once
// Rewarded videos over the platform's ad service: keeps one video loaded whenever it can, shows it
// on request, tells the requester once the video has closed whether the reward was earned, and
// announces every attempt, every shown video and every failed attempt. Lives in "General" for the
// whole run.
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "services/ad_unit_settings.h"
#include "services/rewarded_failed_type.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

class AdvertisingManager : public SceneSingleton<AdvertisingManager> {
 public:
  enum class AdsUnitStatus { None = 0, Requesting = 1, Failed = 2, Ready = 3 };
  struct AdsUnitInfo {
    std::string _unitId;
    AdsUnitStatus _status = AdsUnitStatus::None;
  };
  using RewardedCallback = std::function<void(bool)>;

  /// Every ShowRewarded, shown or not, after everything else the call does: the placement.
  static inline Event<const std::string&> OnTryShowRewarded;
  /// A video started to show: the placement of the last request.
  static inline Event<const std::string&> OnShowRewarded;
  /// ShowRewarded found no video ready: why.
  static inline Event<RewardedFailedType> OnRewardedShowFailed;

  /// Shows the ready video. onComplete runs once, when the video has closed: true only if the
  /// reward was earned. With no video ready it never runs; OnRewardedShowFailed says why.
  void ShowRewarded(const std::string& placement, RewardedCallback onComplete);
  /// The entry of that unit identifier, made with status None on first use. References stay valid
  /// for the manager's life.
  AdsUnitInfo& GetAdUnit(const std::string& unitId);

  /// A completion callback that reaches `owner` only while it is alive: a video may close after
  /// the screen that asked for it has gone.
  template <class T, class F>
  static RewardedCallback BoundTo(T* owner, F handler) {
    return [ref = owner->SelfRef(owner), handler = std::move(handler)](bool earned) mutable {
      if (T* o = ref.Get()) handler(*o, earned);
    };
  }

  // Authored: one settings asset per platform; the one of the platform the game runs on is used.
  std::shared_ptr<const AdUnitSettings> _androidAdUnitSettings;
  std::shared_ptr<const AdUnitSettings> _iosAdUnitSettings;
  std::shared_ptr<const AdUnitSettings> _desktopAdUnitSettings;
  const AdUnitSettings* PlatformAdUnitSettings() const;

  // What the harness report and the tests read.
  const std::optional<std::string>& RewardedUnitId() const { return _rewardedUnitId; }
  const std::string& RewardedPlacement() const { return _rewardedPlacement; }
  /// Status of the rewarded unit; none before the ad service is ready.
  std::optional<AdsUnitStatus> RewardedStatus() const;
  /// A shown video's requester is still waiting for the close.
  bool IsAwaitingClose() const { return static_cast<bool>(_onRewardedShown); }
  const std::deque<AdsUnitInfo>& AdsUnits() const { return _adsUnits; }

 protected:
  /// The ad service's notifications are heard while the manager is active.
  void OnEnable() override;

 private:
  void AdNetwork_OnInitialized(const std::string& sdkId);
  void AdNetwork_OnRewardedLoaded(const std::string& unitId);
  void AdNetwork_OnRewardedLoadFailed(const std::string& unitId, const std::string& error);
  void AdNetwork_OnRewardedExpired(const std::string& unitId);
  void AdNetwork_OnRewardedShown(const std::string& unitId);
  void AdNetwork_OnRewardedRewardReceived(const std::string& unitId, const std::string& label, float amount);
  void AdNetwork_OnRewardedClosed(const std::string& unitId);
  /// Sends a request for the unit; the caller sets the status the flow asks for.
  void Request(const AdsUnitInfo& unit);

  std::optional<std::string> _rewardedUnitId;
  // A deque: GetAdUnit hands out references, and growing must not move the entries.
  std::deque<AdsUnitInfo> _adsUnits;
  RewardedCallback _onRewardedShown;
  bool _shouldRecieveReward = false;
  std::string _rewardedPlacement;
};

std::string_view AdsUnitStatusName(AdvertisingManager::AdsUnitStatus status);

}  // namespace sw
