#pragma once
// PhysicsWorld's implementation: one btCollisionWorld used for queries only, never stepped.
#include "platform/backends/bullet/bullet_collider.h"
#include "platform/core/math.h"
#include "platform/physics/collider_id.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

class BulletPhysicsWorld {
 public:
  BulletPhysicsWorld();
  ~BulletPhysicsWorld();
  BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
  BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

  ColliderId CreateMeshCollider(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices);
  ColliderId CreateBox(const Vector3& halfExtents);
  ColliderId CreateSphere(float radius);
  void SetMesh(ColliderId id, const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices);
  void SetBox(ColliderId id, const Vector3& halfExtents);
  void SetSphere(ColliderId id, float radius);
  void SetTransform(ColliderId id, const Matrix4x4& localToWorld);
  void SetLayer(ColliderId id, int layer);
  void SetEnabled(ColliderId id, bool enabled);
  void SetUserData(ColliderId id, void* userData);
  void Destroy(ColliderId id);

  bool IsValid(ColliderId id) const { return Find(id) != nullptr; }
  int GetLayer(ColliderId id) const;
  bool IsEnabled(ColliderId id) const;
  void* GetUserData(ColliderId id) const;
  int colliderCount() const { return liveCount_; }

  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    LayerMask layerMask);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     LayerMask layerMask);
  std::vector<ColliderId> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask);
  int OverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                            LayerMask layerMask);

 private:
  struct Slot {
    std::unique_ptr<BulletCollider> collider;
    std::uint32_t generation = 1;
  };
  /// The straight segment a ray query tests, or none when the ray cannot hit anything.
  struct RaySegment {
    btVector3 from, to;
    Vector3 origin, direction;
    float length = 0.0f;
  };

  BulletCollider* Find(ColliderId id) const;
  BulletCollider& Add();
  /// Brings broadphase membership and bounds in line with the collider's state.
  void Sync(BulletCollider& collider);
  void Detach(BulletCollider& collider);
  static std::optional<RaySegment> MakeSegment(const Vector3& origin, const Vector3& direction, float maxDistance);
  static RaycastHit MakeHit(const RaySegment& ray, const BulletCollider& collider, float distance,
                            const btVector3& bulletNormal, int triangleIndex);
  /// Calls visit(collider) for each collider on layerMask whose shape lies within radius of
  /// center, until visit returns false.
  template <class Visit>
  void ForEachOverlap(const Vector3& center, float radius, LayerMask layerMask, Visit&& visit);

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  // Nothing here ever asks for overlapping pairs; a null cache stops Bullet from tracking them.
  btNullPairCache pairCache_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  int liveCount_ = 0;

  // Sphere-query scratch, reused so that a query allocates nothing once warmed up.
  btAlignedObjectArray<const btDbvtNode*> overlapStack_;
  btSphereShape querySphere_{1.0f};
  btCollisionObject queryObject_;
};

}  // namespace sw
