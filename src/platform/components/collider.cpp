#include "platform/components/collider.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <cstdlib>

namespace sw {

namespace {
struct PhysicsModule {
  std::unique_ptr<PhysicsWorld> world;
  std::vector<Collider*> colliders;
  std::vector<ColliderId> idScratch;
  // What the colliders were last synced against (see SyncTransforms).
  std::uint64_t syncedTransforms = ~std::uint64_t{0};
  std::uint64_t syncedLayers = ~std::uint64_t{0};
  PhysicsWorld& World() {
    if (!world) {
      Log::Error("Physics: no world installed in this engine (Physics::Install)");
      std::abort();
    }
    return *world;
  }
};
PhysicsModule& Module() { return Engine::Current().Module<PhysicsModule>(); }
}  // namespace

void Physics::Install(std::unique_ptr<PhysicsWorld> world) {
  PhysicsModule& m = Module();
  SW_ASSERT(m.colliders.empty(), "Physics::Install: install the world before the first collider");
  if (!m.colliders.empty()) return;  // the colliders' ids belong to the world they were made in
  m.world = std::move(world);
}

bool Physics::IsInstalled() { return Module().world != nullptr; }

PhysicsWorld& Physics::World() { return Module().World(); }

void Physics::SyncTransforms() {
  PhysicsModule& m = Module();
  const std::uint64_t transforms = Transform::AnyChangeCount(), layers = GameObject::AnyLayerChangeCount();
  if (transforms == m.syncedTransforms && layers == m.syncedLayers) return;
  for (Collider* c : m.colliders) c->Sync();
  m.syncedTransforms = transforms;
  m.syncedLayers = layers;
}

PhysicsWorld& Collider::World() const { return Module().World(); }

void Collider::OnAttached() {
  PhysicsModule& m = Module();
  PhysicsWorld& world = m.World();
  id_ = CreateShape(world);
  world.SetUserData(id_, this);
  world.SetEnabled(id_, false);  // until the component is enabled
  m.colliders.push_back(this);
}

void Collider::OnEnable() {
  Sync();
  World().SetEnabled(id_, true);
}

void Collider::OnDisable() {
  if (Engine::CurrentOrNull()) World().SetEnabled(id_, false);
}

void Collider::Sync() {
  if (id_.IsNull() || !gameObject()) return;
  Transform* t = transform();
  if (t->changeCount() != syncedChange_) {
    World().SetTransform(id_, t->localToWorldMatrix());
    syncedChange_ = t->changeCount();
  }
  if (gameObject()->layer() != syncedLayer_) {
    World().SetLayer(id_, gameObject()->layer());
    syncedLayer_ = gameObject()->layer();
  }
}

// Released here rather than in OnDestroy: a collider that never woke up gets no OnDestroy.
Collider::~Collider() {
  if (id_.IsNull() || !Engine::CurrentOrNull()) return;
  PhysicsModule& m = Module();
  if (m.world) m.world->Destroy(id_);
  m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), this), m.colliders.end());
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  if (mesh_)
    World().SetMesh(id(), mesh_->Vertices(), mesh_->Triangles());
  else
    World().SetMesh(id(), {}, {});
}

ColliderId MeshCollider::CreateShape(PhysicsWorld& world) { return world.CreateMeshCollider({}, {}); }

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  World().SetBox(id(), size * 0.5f);
}
ColliderId BoxCollider::CreateShape(PhysicsWorld& world) { return world.CreateBox(size_ * 0.5f); }

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  World().SetSphere(id(), r);
}
ColliderId SphereCollider::CreateShape(PhysicsWorld& world) { return world.CreateSphere(radius_); }

namespace {
PhysicsHit ToHit(const RaycastHit& h) {
  return PhysicsHit{h.point, h.normal, h.distance, static_cast<Collider*>(h.userData)};
}
}  // namespace

std::optional<PhysicsHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask mask) {
  SyncTransforms();
  auto hit = World().Raycast(origin, direction, maxDistance, mask);
  if (!hit) return std::nullopt;
  return ToHit(*hit);
}

std::vector<PhysicsHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask) {
  SyncTransforms();
  std::vector<PhysicsHit> out;
  for (auto& h : World().RaycastAll(origin, direction, maxDistance, mask)) out.push_back(ToHit(h));
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
  SyncTransforms();
  std::vector<Collider*> out;
  for (ColliderId id : World().OverlapSphere(center, radius, mask))
    out.push_back(static_cast<Collider*>(World().GetUserData(id)));
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   LayerMask mask) {
  SyncTransforms();
  if (!results || capacity <= 0) return 0;
  // Sized to the caller's buffer, so no capacity is quietly cut; grows only when a caller asks
  // for more room than any before.
  std::vector<ColliderId>& ids = Module().idScratch;
  if (ids.size() < static_cast<std::size_t>(capacity)) ids.resize(static_cast<std::size_t>(capacity));
  int n = World().OverlapSphereNonAlloc(center, radius, ids.data(), capacity, mask);
  for (int i = 0; i < n; ++i)
    results[i] = static_cast<Collider*>(World().GetUserData(ids[static_cast<std::size_t>(i)]));
  return n;
}

}  // namespace sw
