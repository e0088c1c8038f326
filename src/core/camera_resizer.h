#pragma once
#include "platform/core/object.h"

namespace sw {

/// Pulls the camera back on screens narrower than the reference portrait, so the coil still fits;
/// again whenever the screen changes size (a window resized, a phone turned).
class CameraResizer : public Component {
 public:
  static constexpr int DEFAULT_SCREEN_WIDTH = 1440;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 2560;
  static constexpr float MIN_ASPECT = 0.44f;

  Vector3 _defaultPosition{0};
  Vector3 _maxPosition{0};

  /// The interpolation factor from _maxPosition to _defaultPosition for a screen, or none (-1)
  /// when the screen is at least as wide as the reference.
  static float PlacementFactor(int width, int height);

 protected:
  void Start() override;

 private:
  void Place(int width, int height);
  Vector3 _authoredPosition{0};
};

}  // namespace sw
