#pragma once
// Axis-aligned box as centre and half size, the way meshes and renderers report it.
#include "platform/core/math.h"

namespace sw {

struct Bounds {
  Vector3 center{0.0f};
  /// Half the size along each axis.
  Vector3 extents{0.0f};

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }

  void SetMinMax(const Vector3& min, const Vector3& max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
  }
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
  }
  void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  bool Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace sw
