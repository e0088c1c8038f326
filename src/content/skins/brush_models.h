#pragma once
// The brushes the colour stage paints with. Each template is a Brush with its painting end at the
// local origin and its model leaning up from there; the part named "Tip" carries the paint, and
// every instance gets its own tip material (the Brush's colour material: the paint is its
// "_Color"). Every part is on "Ignore Raycast", out of the paint rays.
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sw {

struct BrushModel {
  std::string id;
  Prefab prefab;
};

namespace BrushModels {

/// The name of the paint-carrying child of every brush template.
inline constexpr const char* TIP = "Tip";

/// Every brush, in shop order: the classic, the fat round, the roller, the golden liner.
const std::vector<BrushModel>& All();

}  // namespace BrushModels
}  // namespace sw
