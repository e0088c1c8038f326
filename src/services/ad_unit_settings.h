#pragma once
// The ad units of one platform's store build, as authored in assets/data/ad_units.json (one
// section per platform). Identifiers live only there, never in code.
#include "platform/storage/record_fields.h"

#include <string>

namespace sw {

class AdUnitSettings {
 public:
  /// The rewarded ad unit's identifier at the ad service.
  const std::string& RewardedUnitId() const { return _rewardedUnitId; }

  std::string _rewardedUnitId;
  SW_RECORD_FIELDS(_rewardedUnitId)
};

}  // namespace sw
