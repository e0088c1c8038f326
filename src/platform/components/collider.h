#pragma once
// Collider components: each owns one collider of the engine's physics world and pushes its pose,
// layer and enabled state into it before every query.
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

#include <memory>

namespace sw {

class Mesh;
struct ColliderSpace;

/// Colliders below a transform marked as a moving frame (Transform::SetMovingFrame) are kept in
/// its space: they are posed relative to it, the frame's own moves re-pose none of them, and
/// queries meet them by carrying the ray or sphere into its space once. A frame whose matrix is
/// not a similarity (a non-uniform scale or shear) cannot carry a sphere into its space; its
/// colliders are then posed in world space, as any other.
class Collider : public Component {
 public:
  ~Collider() override;
  ColliderId id() const { return id_; }
  /// Brings the world's copy of the pose and layer up to date (cheap when nothing moved).
  void Sync();
  /// The moving frame this collider is kept in, or null for world space.
  const Transform* frame() const;

 protected:
  void OnAttached() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual ColliderId CreateShape(PhysicsWorld& world) = 0;
  PhysicsWorld& World() const;

 private:
  friend class Physics;
  void Join(ColliderSpace& space);
  void Leave();

  ColliderSpace* space_ = nullptr;
  ColliderId id_;
  std::uint64_t syncedChange_ = 0;
  std::uint64_t syncedFrameEdits_ = 0;
  bool syncedInFrame_ = false;
  int syncedLayer_ = -1;
};

/// Takes its mesh's shape when the mesh is assigned, and keeps it until the mesh is assigned again:
/// later edits of the mesh do not reach the collider by themselves.
class MeshCollider : public Collider {
 public:
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }

 protected:
  ColliderId CreateShape(PhysicsWorld& world) override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

class BoxCollider : public Collider {
 public:
  void SetSize(const Vector3& size);
  Vector3 size() const { return size_; }

 protected:
  ColliderId CreateShape(PhysicsWorld& world) override;

 private:
  Vector3 size_{1};
};

class SphereCollider : public Collider {
 public:
  void SetRadius(float r);
  float radius() const { return radius_; }

 protected:
  ColliderId CreateShape(PhysicsWorld& world) override;

 private:
  float radius_ = 0.5f;
};

struct PhysicsHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

/// Scene queries. Transforms are synced before each query.
class Physics {
 public:
  static std::optional<PhysicsHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = INFINITY,
                                           LayerMask mask = LayerMask::DEFAULT_RAYCAST_LAYERS);
  static std::vector<PhysicsHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = INFINITY,
                                            LayerMask mask = LayerMask::DEFAULT_RAYCAST_LAYERS);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              LayerMask mask = LayerMask::ALL_LAYERS);
  /// Writes at most capacity colliders into results; returns how many.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   LayerMask mask = LayerMask::ALL_LAYERS);
  /// Hands the current engine its physics world; the composition root (and tests) call this
  /// once, before the first collider is made. Colliders and queries without one are a
  /// programming error.
  static void Install(std::unique_ptr<PhysicsWorld> world);
  static bool IsInstalled();
  static PhysicsWorld& World();
  /// Pushes moved colliders' poses (and changed layers) into the world. Free when nothing moved
  /// since the last sync, so the second query of a frame pays nothing for it.
  static void SyncTransforms();

 private:
  static void Rehome();
};

}  // namespace sw
