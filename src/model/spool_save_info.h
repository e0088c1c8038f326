#pragma once
// The collection: one record per finished level, as the player left the spool, and the whole
// collection file's record. Stored names are the member names.
#include "model/saves/custom_color.h"
#include "model/spool_target_info.h"
#include "platform/storage/record_fields.h"

#include <string>
#include <vector>

namespace sw {

/// One finished spool.
struct SpoolSaveInfo {
  /// "spool_<zero-based level index>": the record's key, unique in the collection.
  std::string _name;
  /// Per ring, in the coil's order, hidden rings included: its radius when it was stored.
  std::vector<float> _heights;
  /// Per ring, same order and count as the heights: its colour (stored colours are opaque).
  std::vector<CustomColor> _colors;
  /// The decorations on the spool, positions relative to the coil's root.
  std::vector<DecorationInfo> _decorationInfos;
  /// The thread skin the spool was wound with.
  std::string _materialId;
  /// The level's result, 0 to 1.
  float _progress = 0;
  int _starCount = 0;
  /// Zero-based number of the level that produced the spool; a tap in the gallery replays it.
  int _levelNumber = 0;

  bool operator==(const SpoolSaveInfo&) const = default;
  SW_RECORD_FIELDS(_name, _heights, _colors, _decorationInfos, _materialId, _progress, _starCount, _levelNumber)
};

/// The collection file's record. Records stay in the order their levels were first finished: a
/// replayed level's record is replaced where it stands.
struct SpoolsStorageState {
  static constexpr const char* RECORD_TYPE = "SpoolsStorageState";
  std::vector<SpoolSaveInfo> _spoolSaveInfos;

  bool operator==(const SpoolsStorageState&) const = default;
  SW_RECORD_FIELDS(_spoolSaveInfos)
};

}  // namespace sw
