#pragma once
#include "platform/core/object.h"

namespace sw {

/// How the finger moves the brush. Stored values: keep them.
enum class BrushControlType { None = 1, Swipe = 2, Drag = 3 };

/// One entry of the colour stage's list: the controller template made for that control type.
struct BrushControlInfo {
  BrushControlType _controlType = BrushControlType::None;
  /// A template whose root carries a BrushControllerBase subclass.
  Prefab _brushControllerBase;
};

}  // namespace sw
