#pragma once
// The scene's lighting as one draw sees it: a single directional light plus ambient.
#include "platform/core/math.h"

namespace sw {

struct LightInfo {
  /// World direction the light travels in (a light's forward axis), need not be unit length.
  Vector3 direction{0.0f, -1.0f, 0.0f};
  Color color = Color::White();
  float intensity = 1.0f;
  Color ambient{0.2f, 0.2f, 0.2f, 1.0f};

  /// No directional light and full ambient: "Standard" then shows its albedo unchanged.
  static LightInfo Neutral() { return {{0.0f, -1.0f, 0.0f}, Color::Black(), 0.0f, Color::White()}; }
};

}  // namespace sw
