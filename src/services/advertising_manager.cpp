#include "services/advertising_manager.h"

#include "platform/core/log.h"
#include "platform/services/runtime_platform.h"
#include "platform/services/services.h"

#include <utility>

namespace sw {

std::string_view AdsUnitStatusName(AdvertisingManager::AdsUnitStatus status) {
  switch (status) {
    case AdvertisingManager::AdsUnitStatus::None: return "None";
    case AdvertisingManager::AdsUnitStatus::Requesting: return "Requesting";
    case AdvertisingManager::AdsUnitStatus::Failed: return "Failed";
    case AdvertisingManager::AdsUnitStatus::Ready: return "Ready";
  }
  return "None";
}

const AdUnitSettings* AdvertisingManager::PlatformAdUnitSettings() const {
  switch (CurrentRuntimePlatform()) {
    case RuntimePlatform::Android: return _androidAdUnitSettings.get();
    case RuntimePlatform::IOS: return _iosAdUnitSettings.get();
    case RuntimePlatform::Desktop: return _desktopAdUnitSettings.get();
  }
  return nullptr;
}

void AdvertisingManager::OnEnable() {
  IAdNetwork& network = Services::AdNetwork();
  ListenWhileEnabled(network.OnInitialized, [this](const std::string& id) { AdNetwork_OnInitialized(id); });
  ListenWhileEnabled(network.OnRewardedLoaded, [this](const std::string& id) { AdNetwork_OnRewardedLoaded(id); });
  ListenWhileEnabled(network.OnRewardedLoadFailed, [this](const std::string& id, const std::string& error) {
    AdNetwork_OnRewardedLoadFailed(id, error);
  });
  ListenWhileEnabled(network.OnRewardedExpired, [this](const std::string& id) { AdNetwork_OnRewardedExpired(id); });
  ListenWhileEnabled(network.OnRewardedShown, [this](const std::string& id) { AdNetwork_OnRewardedShown(id); });
  ListenWhileEnabled(network.OnRewardedRewardReceived,
                     [this](const std::string& id, const std::string& label, float amount) {
                       AdNetwork_OnRewardedRewardReceived(id, label, amount);
                     });
  ListenWhileEnabled(network.OnRewardedClosed, [this](const std::string& id) { AdNetwork_OnRewardedClosed(id); });
}

AdvertisingManager::AdsUnitInfo& AdvertisingManager::GetAdUnit(const std::string& unitId) {
  for (AdsUnitInfo& unit : _adsUnits)
    if (unit._unitId == unitId) return unit;
  return _adsUnits.emplace_back(AdsUnitInfo{unitId, AdsUnitStatus::None});
}

std::optional<AdvertisingManager::AdsUnitStatus> AdvertisingManager::RewardedStatus() const {
  if (!_rewardedUnitId) return std::nullopt;
  for (const AdsUnitInfo& unit : _adsUnits)
    if (unit._unitId == *_rewardedUnitId) return unit._status;
  return AdsUnitStatus::None;
}

void AdvertisingManager::Request(const AdsUnitInfo& unit) {
  RewardedVideoRequest request;
  request.unitId = unit._unitId;
  Services::AdNetwork().RequestRewarded(request);
}

void AdvertisingManager::AdNetwork_OnInitialized(const std::string&) {
  const AdUnitSettings* settings = PlatformAdUnitSettings();
  if (!settings || settings->RewardedUnitId().empty()) {
    // An authoring error: without a unit every attempt fails as "no video", which is what the
    // player should see rather than a crash.
    Log::Error("Ads: no rewarded unit is set for {}", RuntimePlatformName(CurrentRuntimePlatform()));
    return;
  }
  _rewardedUnitId = settings->RewardedUnitId();
  Services::AdNetwork().LoadRewardedAdapters({*_rewardedUnitId});
  AdsUnitInfo& unit = GetAdUnit(*_rewardedUnitId);
  unit._status = AdsUnitStatus::Requesting;
  Request(unit);
}

void AdvertisingManager::AdNetwork_OnRewardedLoaded(const std::string& unitId) {
  if (!_rewardedUnitId || unitId != *_rewardedUnitId) return;
  GetAdUnit(unitId)._status = AdsUnitStatus::Ready;
}

void AdvertisingManager::AdNetwork_OnRewardedLoadFailed(const std::string& unitId, const std::string&) {
  // No new request: the next ShowRewarded makes one.
  GetAdUnit(unitId)._status = AdsUnitStatus::None;
}

void AdvertisingManager::AdNetwork_OnRewardedExpired(const std::string& unitId) {
  if (!_rewardedUnitId || unitId != *_rewardedUnitId) return;
  AdsUnitInfo& unit = GetAdUnit(unitId);
  unit._status = AdsUnitStatus::Requesting;
  Request(unit);
}

void AdvertisingManager::ShowRewarded(const std::string& placement, RewardedCallback onComplete) {
  _rewardedPlacement = placement;
  // Before the ad service is ready no unit is known: the attempt fails like any other, and no
  // request goes out for a unit nobody has named yet.
  AdsUnitInfo* unit = _rewardedUnitId ? &GetAdUnit(*_rewardedUnitId) : nullptr;
  if (unit && unit->_status == AdsUnitStatus::Ready) {
    _shouldRecieveReward = false;
    _onRewardedShown = std::move(onComplete);
    Services::AdNetwork().ShowRewarded(unit->_unitId, std::nullopt);
  } else {
    RewardedFailedType failure = RewardedFailedType::NoInternet;
    if (Services::Reachability().IsReachable()) {
      if (unit && unit->_status != AdsUnitStatus::Requesting) {
        unit->_status = AdsUnitStatus::Requesting;
        Request(*unit);
      }
      failure = RewardedFailedType::NoVideoAvailable;
    }
    OnRewardedShowFailed.Raise(failure);
  }
  OnTryShowRewarded.Raise(_rewardedPlacement);
}

void AdvertisingManager::AdNetwork_OnRewardedShown(const std::string&) { OnShowRewarded.Raise(_rewardedPlacement); }

void AdvertisingManager::AdNetwork_OnRewardedRewardReceived(const std::string&, const std::string&, float) {
  _shouldRecieveReward = true;
}

void AdvertisingManager::AdNetwork_OnRewardedClosed(const std::string&) {
  // The callback is taken out before it runs, so a requester that asks for another video from
  // inside it keeps its new callback.
  RewardedCallback callback = std::exchange(_onRewardedShown, nullptr);
  if (callback) callback(_shouldRecieveReward);
  if (!_rewardedUnitId) return;
  // The next video is asked for at once, but the status stays None until it has loaded: an
  // attempt in between asks once more and reports that there is no video.
  AdsUnitInfo& unit = GetAdUnit(*_rewardedUnitId);
  unit._status = AdsUnitStatus::None;
  Request(unit);
}

}  // namespace sw
