#pragma once
// PhysicsWorld on Bullet: one btCollisionWorld used for queries only, never stepped.
#include "platform/backends/bullet/bullet_collider.h"
#include "platform/core/math.h"
#include "platform/physics/collider_id.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

class BulletPhysicsWorld final : public PhysicsWorld {
 public:
  BulletPhysicsWorld();
  ~BulletPhysicsWorld() override;
  std::unique_ptr<PhysicsWorld> CreateEmpty() const override { return std::make_unique<BulletPhysicsWorld>(); }

  ColliderId CreateMeshCollider(const std::vector<Vector3>& vertices,
                                const std::vector<std::uint32_t>& indices) override;
  ColliderId CreateBox(const Vector3& halfExtents) override;
  ColliderId CreateSphere(float radius) override;
  void SetMesh(ColliderId id, const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices) override;
  void SetBox(ColliderId id, const Vector3& halfExtents) override;
  void SetSphere(ColliderId id, float radius) override;
  /// A pose that only turns the collider (its scale as before) is posed lazily: kept, and given
  /// to Bullet when a query first reaches the collider. The broadphase bounds move only when the
  /// new pose's bounds leave them, and are then set with room for turning (see Sync).
  void SetTransform(ColliderId id, const Matrix4x4& localToWorld) override;
  void SetLayer(ColliderId id, int layer) override;
  void SetEnabled(ColliderId id, bool enabled) override;
  void SetUserData(ColliderId id, void* userData) override;
  void Destroy(ColliderId id) override;

  bool IsValid(ColliderId id) const override { return Find(id) != nullptr; }
  int GetLayer(ColliderId id) const override;
  bool IsEnabled(ColliderId id) const override;
  void* GetUserData(ColliderId id) const override;
  int colliderCount() const override { return liveCount_; }

  // Queries change nothing anyone can see, but Bullet's query calls and the scratch are not const.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    LayerMask layerMask) const override {
    return Self().DoRaycast(origin, direction, maxDistance, layerMask);
  }
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     LayerMask layerMask) const override {
    return Self().DoRaycastAll(origin, direction, maxDistance, layerMask);
  }
  std::vector<ColliderId> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask) const override {
    return Self().DoOverlapSphere(center, radius, layerMask);
  }
  int OverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                            LayerMask layerMask) const override {
    return Self().DoOverlapSphereNonAlloc(center, radius, results, capacity, layerMask);
  }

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

  BulletPhysicsWorld& Self() const { return const_cast<BulletPhysicsWorld&>(*this); }
  std::optional<RaycastHit> DoRaycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      LayerMask layerMask);
  std::vector<RaycastHit> DoRaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       LayerMask layerMask);
  std::vector<ColliderId> DoOverlapSphere(const Vector3& center, float radius, LayerMask layerMask);
  int DoOverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                              LayerMask layerMask);
  BulletCollider* Find(ColliderId id) const;
  BulletCollider& Add();
  /// Brings broadphase membership and bounds in line with the collider's state. A collider whose
  /// pose waits (posed lazily) keeps its bounds while its present bounds fit inside them.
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
