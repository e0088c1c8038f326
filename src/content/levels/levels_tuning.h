#pragma once
// assets/data/levels.json: the chest key that may hang over a level. The levels themselves are
// the sources in assets/levels, which the build turns into the level catalogue and the targets file.
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct KeyTuning {
  /// How far around the point under the key a ring counts as under it.
  float overlapRadius = 0;
  /// How far below the key a ring's top counts as reaching it.
  float heightTriggerOffset = 0;
  SW_RECORD_FIELDS(overlapRadius, heightTriggerOffset)
};

struct LevelsTuning {
  static constexpr const char* FILE = "levels.json";
  KeyTuning key;
  SW_RECORD_FIELDS(key)

  void Check(const DataNode& node) const {
    if (!(key.overlapRadius > 0)) node["key"]["overlapRadius"].Fail("wants a radius above 0");
  }
};

}  // namespace sw
