#pragma once
// A scripted ad service: records every operation and raises exactly the notifications a test
// asks for, when it asks (at once, or queued for the next DispatchPending as a real one would).
#include "platform/services/ad_network.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sw::test {

class FakeAdNetwork : public IAdNetwork {
 public:
  struct Show {
    std::string unitId;
    std::optional<std::string> customData;
  };

  std::vector<std::vector<std::string>> adapterLoads;
  std::vector<RewardedVideoRequest> requests;
  std::vector<Show> shows;
  /// Runs inside RequestRewarded / ShowRewarded, to record what the game did at that moment.
  std::function<void(const RewardedVideoRequest&)> onRequest;
  std::function<void(const std::string&)> onShow;

  void LoadRewardedAdapters(const std::vector<std::string>& unitIds) override { adapterLoads.push_back(unitIds); }
  void RequestRewarded(const RewardedVideoRequest& request) override {
    requests.push_back(request);
    if (onRequest) onRequest(request);
  }
  void ShowRewarded(const std::string& unitId, const std::optional<std::string>& customData) override {
    shows.push_back({unitId, customData});
    if (onShow) onShow(unitId);
  }
  void DispatchPending() override {
    std::vector<std::function<void()>> due;
    due.swap(queued_);
    for (auto& f : due) f();
  }

  // Notifications, raised now.
  void Initialized(const std::string& id = "fake") { OnInitialized.Raise(id); }
  void Loaded(const std::string& unit) { OnRewardedLoaded.Raise(unit); }
  void LoadFailed(const std::string& unit, const std::string& error = "no fill") {
    OnRewardedLoadFailed.Raise(unit, error);
  }
  void Expired(const std::string& unit) { OnRewardedExpired.Raise(unit); }
  void Shown(const std::string& unit) { OnRewardedShown.Raise(unit); }
  void Reward(const std::string& unit) { OnRewardedRewardReceived.Raise(unit, "coins", 1.0f); }
  void Closed(const std::string& unit) { OnRewardedClosed.Raise(unit); }

  /// Queues a notification for the next DispatchPending.
  void Later(std::function<void(FakeAdNetwork&)> notify) {
    queued_.push_back([this, notify = std::move(notify)] { notify(*this); });
  }

 private:
  std::vector<std::function<void()>> queued_;
};

}  // namespace sw::test
