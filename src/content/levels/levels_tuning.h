#pragma once
// assets/data/levels.json: the levels in play order and the chest key that may hang over them.
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

#include <string>
#include <vector>

namespace sw {

struct LevelTuning {
  /// The thread the level's spool is wound with.
  std::string materialId;
  /// Where the key hangs: along the coil, and above its axis.
  float keyX = 0;
  float keyHeight = 0;
  SW_RECORD_FIELDS(materialId, keyX, keyHeight)
};

struct KeyTuning {
  /// How far around the point under the key a ring counts as under it.
  float overlapRadius = 0;
  /// How far below the key a ring's top counts as reaching it.
  float heightTriggerOffset = 0;
  SW_RECORD_FIELDS(overlapRadius, heightTriggerOffset)
};

struct LevelsTuning {
  static constexpr const char* FILE = "levels.json";
  std::vector<LevelTuning> levels;
  KeyTuning key;
  SW_RECORD_FIELDS(levels, key)

  void Check(const DataNode& node) const {
    if (levels.empty()) node["levels"].Fail("wants at least one level");
  }
};

}  // namespace sw
