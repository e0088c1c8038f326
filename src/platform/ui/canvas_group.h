#pragma once
#include "platform/core/object.h"

namespace sw {

/// Fades, disables or lets touches through a whole panel: applies to every graphic and control below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  /// False: controls below ignore presses and show as greyed out.
  bool interactable = true;
  /// False: graphics below are not hit by pointers, which reach whatever lies under them.
  bool blocksRaycasts = true;

  /// Whether every enabled group on `t` and above it lets controls be used.
  static bool AllowsInteraction(const Transform* t);
  /// Whether every enabled group on `t` and above it lets pointers hit its graphics.
  static bool AllowsRaycasts(const Transform* t);
};

}  // namespace sw
