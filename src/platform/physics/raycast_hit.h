#pragma once
#include "platform/core/math.h"
#include "platform/physics/collider_id.h"

namespace sw {

/// Where a ray met a collider.
struct RaycastHit {
  Vector3 point{0.0f};
  /// Unit surface normal, facing the side the ray came from.
  Vector3 normal{0.0f};
  /// From the ray's origin to the point, in world units.
  float distance = 0.0f;
  ColliderId collider;
  /// Whatever the collider's owner stored with SetUserData.
  void* userData = nullptr;
  /// The triangle hit on a mesh collider (index into its triangles), -1 on other shapes.
  int triangleIndex = -1;
};

}  // namespace sw
