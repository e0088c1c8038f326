#pragma once
// One collider of the Bullet world: its collision object, the shape it owns, and the state the
// owner set (layer, enabled, user data). Membership in the broadphase is the world's business.
#include "platform/backends/bullet/bullet_mesh_shape.h"
#include "platform/core/math.h"
#include "platform/physics/collider_id.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>

namespace sw {

class BulletCollider {
 public:
  explicit BulletCollider(ColliderId id);
  BulletCollider(const BulletCollider&) = delete;
  BulletCollider& operator=(const BulletCollider&) = delete;

  ColliderId id() const { return id_; }
  btCollisionObject& object() { return object_; }
  const btCollisionObject& object() const { return object_; }
  /// Resolves the collider behind a collision object of this world.
  static BulletCollider* From(const btCollisionObject* object) {
    return static_cast<BulletCollider*>(object->getUserPointer());
  }

  /// A null mesh leaves the collider without a shape.
  void SetMesh(std::unique_ptr<BulletMeshShape> mesh);
  void SetBox(const Vector3& halfExtents);
  void SetSphere(float radius);
  void SetTransform(const Matrix4x4& localToWorld);
  /// Whether localToWorld may wait until a query needs it: a finite pose with the same scale (and
  /// handedness) as the one Bullet has, so only the collider's place and turn differ.
  bool CanPoseLazily(const Matrix4x4& localToWorld) const;
  void SetPendingPose(const Matrix4x4& localToWorld) {
    pendingPose_ = localToWorld;
    posePending_ = true;
  }
  /// Hands a waiting pose to Bullet; every query calls it before it tests the collider.
  void ResolvePose() {
    if (posePending_) {
      posePending_ = false;
      SetTransform(pendingPose_);
    }
  }
  /// The box around the shape under localToWorld (conservative for spheres), in world space.
  void WorldBounds(const Matrix4x4& localToWorld, btVector3& min, btVector3& max) const;
  /// The shape's box in its own unscaled space (set with the mesh; boxes and spheres know theirs).
  void SetMeshBounds(const Vector3& min, const Vector3& max) {
    meshMin_ = min;
    meshMax_ = max;
  }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  void* userData() const { return userData_; }
  void SetUserData(void* userData) { userData_ = userData; }
  bool isMesh() const { return mesh_ != nullptr; }

  /// Whether queries may meet it: enabled, with a shape, at a scale with no vanishing axis.
  bool IsQueryable() const { return enabled_ && object_.getCollisionShape() != nullptr && scaleUsable_; }
  /// The exact ray test of a box or sphere (false for meshes, which Bullet's tree answers):
  /// the distance along the unit direction to the first surface point within maxDistance, and
  /// the outward normal there. A ray that starts inside the solid does not hit it.
  bool IntersectRay(const btVector3& origin, const btVector3& direction, btScalar maxDistance, btScalar& distance,
                    btVector3& normal) const;
  /// Whether the mesh's surface comes within radius of center (world space): the exact distance
  /// to each triangle near the sphere, stopping at the first that is close enough. False for
  /// boxes and spheres.
  bool MeshTouchesSphere(const btVector3& center, btScalar radius) const;
  /// Bullet reports a scaled mesh's normals as if the mesh were unscaled; this turns one into the
  /// normal of the surface as placed (the inverse transpose of the scale).
  btVector3 SurfaceNormal(const btVector3& bulletNormal) const;

  /// Set by the world while the object is in its broadphase.
  bool inWorld = false;

 private:
  void ClearShape();
  void ApplyScale();

  btCollisionObject object_;
  ColliderId id_;
  std::unique_ptr<BulletMeshShape> mesh_;
  std::unique_ptr<btBoxShape> box_;
  std::optional<btVector3> boxHalfExtents_;
  std::unique_ptr<btSphereShape> sphere_;
  float sphereRadius_ = 0.0f;
  btVector3 scale_{1, 1, 1};
  bool scaleUsable_ = true;
  // What SetTransform last gave Bullet: squared axis lengths and handedness, for CanPoseLazily.
  bool posed_ = false;
  Vector3 posedLength2_{1};
  bool posedMirrored_ = false;
  Matrix4x4 pendingPose_{1};
  bool posePending_ = false;
  Vector3 meshMin_{0}, meshMax_{0};
  int layer_ = 0;
  bool enabled_ = true;
  void* userData_ = nullptr;
};

}  // namespace sw
