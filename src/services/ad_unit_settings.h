#pragma once
// The ad units of one platform's store build, as authored in assets/data/ad_units.json (one
// section per platform). Identifiers live only there, never in code.
#include "platform/services/runtime_platform.h"

#include <memory>
#include <string>

namespace sw {

class AdUnitSettings {
 public:
  static constexpr const char* FILE_NAME = "ad_units";

  /// The rewarded ad unit's identifier at the ad service.
  const std::string& RewardedUnitId() const { return _rewardedUnitId; }

  /// The section of the platform from the settings file; none (with an error line) when the file
  /// or the section is missing or carries no unit.
  static std::shared_ptr<const AdUnitSettings> Load(RuntimePlatform platform);

  std::string _rewardedUnitId;
};

}  // namespace sw
