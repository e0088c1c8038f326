#pragma once
// A level's target spool as stored in the packaged targets file, and the decoration entry that
// the collection's records share. Stored names are the member names.
#include "model/saves/custom_color.h"
#include "model/saves/position.h"
#include "platform/storage/record_fields.h"

#include <string>
#include <vector>

namespace sw {

/// One decoration on a spool: its catalogue id and its position relative to the coil's root.
struct DecorationInfo {
  std::string _id;
  Position _localPosition;

  bool operator==(const DecorationInfo&) const = default;
  SW_RECORD_FIELDS(_id, _localPosition)
};

/// One level's target: per ring (in the coil's element order, inactive rings included) the height
/// to reach and the colour to carry, and the decorations of the finished spool.
struct SpoolTargetInfo {
  /// "spool_<level template index>".
  std::string _id;
  /// The thread skin the target was authored with; kept for reference only.
  std::string _materialId;
  std::vector<float> _targetHeights;
  std::vector<CustomColor> _colors;
  std::vector<DecorationInfo> _decorationInfos;

  bool operator==(const SpoolTargetInfo&) const = default;
  SW_RECORD_FIELDS(_id, _materialId, _targetHeights, _colors, _decorationInfos)
};

/// The whole targets file: one record per level, in the order they were first saved.
struct SpoolsTargetsStorage {
  static constexpr const char* RECORD_TYPE = "SpoolsTargetsStorage";
  std::vector<SpoolTargetInfo> _targetInfos;

  SW_RECORD_FIELDS(_targetInfos)
};

}  // namespace sw
