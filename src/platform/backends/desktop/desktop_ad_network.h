#pragma once
// The desktop's ad service. There is no mediation on a desktop, so it serves the game's own house
// videos, which ship with the game: any unit fills (or not) after a load time, a shown video plays on the game's
// HouseVideoSurface, and the reward is earned when its countdown runs out. Fill, timings and the
// simulated player are settings, so every path of the rewarded flow can be reached on purpose.
#include "platform/services/ad_network.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct DesktopAdSettings {
  /// The command-line mode these settings came from.
  std::string mode = "ok";
  /// Game seconds from the first dispatch to the "initialised" notification.
  float initSeconds = 0.25f;
  /// Whether a request finds a video.
  bool fill = true;
  /// Game seconds a request takes to load (or to find no fill).
  float loadSeconds = 1.0f;
  /// A loaded video expires this long after loading; negative: never.
  float expireSeconds = -1.0f;
  /// Length of a house video's countdown.
  float videoSeconds = 15.0f;
  /// The simulated player closes a playing video this long after it started; negative: the real
  /// player closes it with the close button.
  float closeAfterSeconds = -1.0f;
  /// The service cannot reach its server: every request fails at once with a connection error.
  /// The composition root also makes the device read as offline (the ads flag's no-connection
  /// mode). House videos ship with the game, so without this they load whatever the device says.
  bool offline = false;

  /// The settings of a command-line mode, or none for an unknown name.
  static std::optional<DesktopAdSettings> ForMode(std::string_view mode);
  /// Every mode name, in the order the help lists them.
  static std::span<const std::string_view> ModeNames();
};

class DesktopAdNetwork : public IAdNetwork {
 public:
  static constexpr const char* REWARD_LABEL = "house";
  static constexpr float REWARD_AMOUNT = 1.0f;

  /// What the network did so far, for the harness report.
  struct Stats {
    int requests = 0;
    int loaded = 0;
    int loadFailed = 0;
    int expired = 0;
    int shows = 0;
    int rewards = 0;
    int closed = 0;
  };

  explicit DesktopAdNetwork(DesktopAdSettings settings = {});
  ~DesktopAdNetwork() override;

  void LoadRewardedAdapters(const std::vector<std::string>& unitIds) override;
  void RequestRewarded(const RewardedVideoRequest& request) override;
  void ShowRewarded(const std::string& unitId, const std::optional<std::string>& customData) override;
  void DispatchPending() override;

  const DesktopAdSettings& settings() const { return settings_; }
  const Stats& stats() const { return stats_; }
  bool IsInitialized() const { return initialized_; }
  /// Idle, Loading, Loaded or Showing; "Unknown" for a unit never asked for.
  std::string_view UnitState(const std::string& unitId) const;

 private:
  enum class State { Idle, Loading, Loaded, Showing };
  struct Unit {
    std::string id;
    bool adapters = false;
    State state = State::Idle;
    // Bumped whenever the unit's video changes, so a scheduled step for an earlier one is dropped.
    std::uint64_t generation = 0;
    double showStartedAt = 0;
    int creative = 0;
  };
  struct Pending {
    double at;
    std::uint64_t order;
    std::function<void()> deliver;
  };

  Unit& FindOrAdd(const std::string& unitId);
  const Unit* Find(const std::string& unitId) const;
  /// Queues a step to run at a game time (at the first dispatch from then on).
  void Schedule(double at, std::function<void()> deliver);
  void FinishLoad(const std::string& unitId, std::uint64_t generation);
  void Expire(const std::string& unitId, std::uint64_t generation);
  void PlayOnSurface(Unit& unit);
  void SurfaceClosed(const std::string& unitId, std::uint64_t generation);
  static double Now();

  DesktopAdSettings settings_;
  Stats stats_;
  std::vector<std::unique_ptr<Unit>> units_;
  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
  bool started_ = false;
  bool initialized_ = false;
  int nextCreative_ = 0;
  // The surface calls back into the network; this tells its callbacks whether it is still there.
  std::shared_ptr<DesktopAdNetwork*> self_;
};

}  // namespace sw
