#pragma once
// One corner of a UI quad, as the UI layer batches them.
#include "platform/core/math.h"

namespace sw {

struct UIVertex {
  /// Pixels of the target, origin bottom-left (through the batch's ortho matrix).
  Vector2 position{0.0f};
  Vector2 uv{0.0f};
  Color color = Color::White();
};

}  // namespace sw
