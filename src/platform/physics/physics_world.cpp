/*
 * Passes every call of the physics interface on to a Bullet world held in impl_, so callers need
 * to know only PhysicsWorld and ColliderId. No state is kept and no argument is checked here; both
 * are left to the Bullet world.
 */
#include "platform/physics/physics_world.h"

#include "platform/backends/bullet/bullet_physics_world.h"

namespace sw {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<BulletPhysicsWorld>()) {}
// Defaulted here, where the Bullet header is included, because unique_ptr needs the complete type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::CreateMeshCollider(const std::vector<Vector3>& vertices,
                                            const std::vector<std::uint32_t>& indices) {
  return impl_->CreateMeshCollider(vertices, indices);
}
ColliderId PhysicsWorld::CreateBox(const Vector3& halfExtents) { return impl_->CreateBox(halfExtents); }
ColliderId PhysicsWorld::CreateSphere(float radius) { return impl_->CreateSphere(radius); }

// The setters change a collider in place under the id it already has, so ids stored elsewhere stay
// usable.
void PhysicsWorld::SetMesh(ColliderId id, const std::vector<Vector3>& vertices,
                           const std::vector<std::uint32_t>& indices) {
  impl_->SetMesh(id, vertices, indices);
}
void PhysicsWorld::SetBox(ColliderId id, const Vector3& halfExtents) { impl_->SetBox(id, halfExtents); }
void PhysicsWorld::SetSphere(ColliderId id, float radius) { impl_->SetSphere(id, radius); }
void PhysicsWorld::SetTransform(ColliderId id, const Matrix4x4& localToWorld) { impl_->SetTransform(id, localToWorld); }
void PhysicsWorld::SetLayer(ColliderId id, int layer) { impl_->SetLayer(id, layer); }
void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) { impl_->SetEnabled(id, enabled); }
void PhysicsWorld::SetUserData(ColliderId id, void* userData) { impl_->SetUserData(id, userData); }
// The slot may later serve a new collider under another generation, so ids kept after this call no
// longer match it.
void PhysicsWorld::Destroy(ColliderId id) { impl_->Destroy(id); }

// The way to test a stored id before use; IsNull on the id itself only tells whether it was ever
// set.
bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->IsValid(id); }
int PhysicsWorld::GetLayer(ColliderId id) const { return impl_->GetLayer(id); }
bool PhysicsWorld::IsEnabled(ColliderId id) const { return impl_->IsEnabled(id); }
void* PhysicsWorld::GetUserData(ColliderId id) const { return impl_->GetUserData(id); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }

// The direction is handed on as given, without being normalized here. The mask also accepts plain
// bits: 1u << 8 looks at layer 8 alone.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask layerMask) const {
  return impl_->Raycast(origin, direction, maxDistance, layerMask);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask layerMask) const {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask);
}
std::vector<ColliderId> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask) const {
  return impl_->OverlapSphere(center, radius, layerMask);
}
// The caller owns results, which must have room for capacity ids.
int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                                        LayerMask layerMask) const {
  return impl_->OverlapSphereNonAlloc(center, radius, results, capacity, layerMask);
}

}  // namespace sw
