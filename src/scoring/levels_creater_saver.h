#pragma once
#include "core/level.h"
#include "platform/core/object.h"
#include "scoring/coil_contour_scanner.h"

namespace sw {

/// Authoring: ties a level to the scanner that measures its target; the level's index names the
/// record the target is saved under.
class LevelsCreaterSaver : public Component {
 public:
  Ref<Level> _level;
  Ref<CoilContourScanner> _coilContourScanner;

  Level* GetLevel() const { return _level.Get(); }
  int LevelIndex() const { return _level ? _level->Index() : 0; }
  CoilContourScanner* GetCoilContourScanner() const { return _coilContourScanner.Get(); }
};

}  // namespace sw
