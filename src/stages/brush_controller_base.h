#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "stages/brush_control_type.h"

#include <optional>
#include <vector>

namespace sw {

class Brush;
class Coil;
class DeformElement;
class ThreadRaycaster;

/// Moves the brush with the finger and paints the rings it passes. The colour stage makes one per
/// level, initialises it on entry and deinitialises and destroys it on exit.
class BrushControllerBase : public Component {
 public:
  /// Ray casts start this far in front of the brush, looking back at the coil.
  static constexpr float SURFACE_RAY_BACKOFF = 20.0f;

  BrushControlType _brushControlType = BrushControlType::None;
  BrushControlType GetBrushControlType() const { return _brushControlType; }

  virtual void Initialize(ThreadRaycaster* threadRaycaster, Brush* brush, Transform* movementTransform) {
    (void)threadRaycaster, (void)brush, (void)movementTransform;
  }
  virtual void Deinitialize() {}

  /// Paints one ring with the brush's colour: whatever ring it is, target or not.
  static void Paint(DeformElement* ring, const Brush* brush);
  /// Paints every ring crossed by the straight segment from `from` to `to`, both moved to the
  /// coil's depth, so a fast finger leaves no gap between two frames.
  static void SweepPath(Vector3 from, Vector3 to, float coilZ, const Brush* brush);
  /// The first surface facing the camera at the brush: a ray from 20 units in front of `at`
  /// (towards the camera) looking back at the coil.
  struct Contact {
    Vector3 point{0};
    DeformElement* ring = nullptr;
  };
  static std::optional<Contact> SurfaceContact(const Vector3& at);

 protected:
  void OnDestroy() override { Deinitialize(); }
};

}  // namespace sw
