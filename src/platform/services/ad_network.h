#pragma once
// The ad mediation service for rewarded videos, as the game sees it: a few operations, and
// notifications that arrive later on the main thread. Which network serves the videos is the
// composition root's choice (the desktop one plays house videos; tests script a fake).
#include "platform/core/event.h"

#include <optional>
#include <string>
#include <vector>

namespace sw {

/// A rewarded video request. The game sends no targeting: every optional part stays empty and
/// the location is the service's "no location" value.
struct RewardedVideoRequest {
  static constexpr double NO_LOCATION = 99999.0;

  std::string unitId;
  std::optional<std::string> mediationSettings;
  std::optional<std::string> keywords;
  std::optional<std::string> userDataKeywords;
  std::optional<std::string> customerId;
  double latitude = NO_LOCATION;
  double longitude = NO_LOCATION;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;

  // Notifications. Raised on the main thread, never from inside one of the operations below,
  // so a listener may call the operations freely.
  /// The service is ready; the argument identifies its session and means nothing to the game.
  Event<const std::string&> OnInitialized;
  /// unit id
  Event<const std::string&> OnRewardedLoaded;
  /// unit id, error text
  Event<const std::string&, const std::string&> OnRewardedLoadFailed;
  /// unit id: a loaded video went stale and cannot be shown any more.
  Event<const std::string&> OnRewardedExpired;
  /// unit id: the video is on screen.
  Event<const std::string&> OnRewardedShown;
  /// unit id, reward label, reward amount: the player watched enough to earn the reward.
  Event<const std::string&, const std::string&, float> OnRewardedRewardReceived;
  /// unit id: the video is gone and the game has the screen back.
  Event<const std::string&> OnRewardedClosed;

  /// Prepares the mediation adapters of these units; requests for other units fail.
  virtual void LoadRewardedAdapters(const std::vector<std::string>& unitIds) = 0;
  /// Starts loading a video for the request's unit; OnRewardedLoaded or OnRewardedLoadFailed follows.
  virtual void RequestRewarded(const RewardedVideoRequest& request) = 0;
  /// Shows the loaded video of the unit; OnRewardedShown, maybe OnRewardedRewardReceived, then
  /// OnRewardedClosed follow.
  virtual void ShowRewarded(const std::string& unitId, const std::optional<std::string>& customData) = 0;

  /// Delivers the notifications that are due. The composition root calls it once a frame, at the
  /// input stage, as the platform's own message pump would.
  virtual void DispatchPending() {}
};

/// No ad service at all (the default until one is installed): nothing ever loads.
class NullAdNetwork : public IAdNetwork {
 public:
  void LoadRewardedAdapters(const std::vector<std::string>&) override {}
  void RequestRewarded(const RewardedVideoRequest&) override {}
  void ShowRewarded(const std::string&, const std::optional<std::string>&) override {}
};

}  // namespace sw
