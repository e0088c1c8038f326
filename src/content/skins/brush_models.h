#pragma once
// The brushes the colour stage paints with. Each template stands with its painting end at the
// local origin and its handle up along +Y; the child "Tip" is the part that carries the paint,
// and every instance gets its own tip material (the paint colour is that material's "_Color").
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
