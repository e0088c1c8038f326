#pragma once
// Collision queries over colliders that live outside the scene graph: the collider components own
// ids in this world and push their shape, pose, layer and enabled state into it. There is no
// simulation; the world answers rays and sphere overlaps, on the main thread only. This is the
// interface; the backend (platform/backends/bullet) makes the world, and only the composition
// root and tests ask for one (Physics::Install hands it to an engine).
#include "platform/core/math.h"
#include "platform/physics/collider_id.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

class PhysicsWorld {
 public:
  /// Rays longer than this, infinite ones included, are cut to it.
  static constexpr float MAX_RAY_DISTANCE = 100000.0f;
  /// Sphere queries never use a smaller radius, so a radius of 0 still finds the surface under
  /// (or the solid around) the point despite rounding in the point itself.
  static constexpr float MIN_OVERLAP_RADIUS = 0.0001f;

  /// The world on Bullet's collision library (defined in platform/backends/bullet).
  static std::unique_ptr<PhysicsWorld> CreateBullet();

  virtual ~PhysicsWorld() = default;
  /// A new, empty world of the same kind (for colliders kept in a space of their own).
  virtual std::unique_ptr<PhysicsWorld> CreateEmpty() const = 0;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Colliders start enabled, on layer 0 ("Default"), at the identity pose, with no user data.
  // Operations on a null, destroyed or foreign id do nothing (and getters return defaults), so
  // owners may tear down in any order.

  /// A triangle mesh, taken as a two-sided surface. The data is copied; three indices make one
  /// triangle. A mesh with no triangle, or with an index past the vertices, gives a collider
  /// that exists but is met by nothing until SetMesh gives it a usable mesh.
  virtual ColliderId CreateMeshCollider(const std::vector<Vector3>& vertices,
                                        const std::vector<std::uint32_t>& indices) = 0;
  /// A solid box centred on the collider's origin.
  virtual ColliderId CreateBox(const Vector3& halfExtents) = 0;
  /// A solid sphere centred on the collider's origin.
  virtual ColliderId CreateSphere(float radius) = 0;

  /// Replaces the collider's shape by a new mesh. This builds a new tree (~0.23 ms for a ring of
  /// 512 triangles), so call it only when the mesh really changed. The collider keeps the shape
  /// it was given until it is given another; later edits of the caller's arrays do not reach it.
  virtual void SetMesh(ColliderId id, const std::vector<Vector3>& vertices,
                       const std::vector<std::uint32_t>& indices) = 0;
  virtual void SetBox(ColliderId id, const Vector3& halfExtents) = 0;
  virtual void SetSphere(ColliderId id, float radius) = 0;

  /// Position, rotation and scale, non-uniform and mirrored included. Shear (a rotated child of a
  /// non-uniformly scaled parent) is dropped. Spheres take the largest absolute scale. A scale
  /// with an axis of (nearly) zero takes the collider out of all queries until it grows back.
  virtual void SetTransform(ColliderId id, const Matrix4x4& localToWorld) = 0;
  /// layer in [0, 32); anything else is a programming error (asserted in debug builds, ignored
  /// otherwise).
  virtual void SetLayer(ColliderId id, int layer) = 0;
  /// A disabled collider keeps its state but is met by no query.
  virtual void SetEnabled(ColliderId id, bool enabled) = 0;
  virtual void SetUserData(ColliderId id, void* userData) = 0;
  virtual void Destroy(ColliderId id) = 0;

  virtual bool IsValid(ColliderId id) const = 0;
  virtual int GetLayer(ColliderId id) const = 0;
  virtual bool IsEnabled(ColliderId id) const = 0;
  virtual void* GetUserData(ColliderId id) const = 0;
  virtual int colliderCount() const = 0;

  /// The nearest hit along the ray. direction need not be unit length; a zero direction or a
  /// maxDistance that is not positive hits nothing. Mesh surfaces are hit from either side; a box
  /// or sphere is not hit by a ray that starts inside it.
  virtual std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = INFINITY,
                                            LayerMask layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS) const = 0;
  /// Every collider along the ray, once each (at its nearest hit), nearest first.
  virtual std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = INFINITY,
                                             LayerMask layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS) const = 0;
  /// Colliders whose surface (or solid, for boxes and spheres) lies within radius of center,
  /// in no particular order.
  virtual std::vector<ColliderId> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask layerMask = LayerMask::ALL_LAYERS) const = 0;
  /// As OverlapSphere, writing at most capacity ids into results and returning how many it
  /// wrote. Allocates nothing once the world has answered a first query.
  virtual int OverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                                    LayerMask layerMask = LayerMask::ALL_LAYERS) const = 0;

 protected:
  PhysicsWorld() = default;
};

}  // namespace sw
