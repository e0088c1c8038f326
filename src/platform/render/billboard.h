#pragma once
// One camera-facing particle quad, as a particle system hands them to the device.
#include "platform/core/math.h"

namespace sw {

struct Billboard {
  Vector3 position{0.0f};
  /// Edge length in world units.
  float size = 1.0f;
  /// Degrees, counter-clockwise as seen by the camera.
  float rotation = 0.0f;
  Color color = Color::White();
};

}  // namespace sw
