#pragma once
// assets/data/ad_units.json: the ad units of every platform's store build.
#include "platform/storage/data_file.h"
#include "services/ad_unit_settings.h"

#include <utility>

namespace sw {

struct AdUnitsTuning {
  static constexpr const char* FILE = "ad_units.json";
  AdUnitSettings android;
  AdUnitSettings ios;
  AdUnitSettings desktop;
  SW_RECORD_FIELDS(android, ios, desktop)

  /// A build without a unit could never show a video: refuse the file instead.
  void Check(const DataNode& node) const {
    const std::pair<const char*, const AdUnitSettings*> units[] = {
        {"android", &android}, {"ios", &ios}, {"desktop", &desktop}};
    for (auto [platform, unit] : units)
      if (unit->RewardedUnitId().empty()) node[platform]["_rewardedUnitId"].Fail("wants the unit's identifier");
  }
};

}  // namespace sw
