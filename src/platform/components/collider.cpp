#include "platform/components/collider.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sw {

// The colliders of one space: the world's (no root) or one moving frame's, each with a physics
// world of its own so that the frame's colliders keep their poses in its space.
struct ColliderSpace {
  Ref<Transform> root;  // null for world space
  bool isWorld = true;
  std::unique_ptr<PhysicsWorld> world;
  std::vector<Collider*> colliders;
  // The frame's pose as last synced. inFrame: its matrix is a similarity, so its colliders are
  // posed in its space and queries are carried into it; otherwise they are posed in world space.
  std::uint64_t syncedRootChange = 0;
  std::uint64_t syncedEdits = ~std::uint64_t{0};
  bool inFrame = true;
  Matrix4x4 fromWorld{1};
  float worldToLocalLength = 1;  // how long one world unit is in the frame's space
};

namespace {
struct PhysicsModule {
  std::vector<std::unique_ptr<ColliderSpace>> spaces;  // [0] is world space once installed
  std::vector<ColliderId> idScratch;
  // What the colliders were last synced against (see SyncTransforms).
  std::uint64_t syncedTransforms = ~std::uint64_t{0};
  std::uint64_t syncedLayers = ~std::uint64_t{0};
  std::uint64_t syncedParents = 0;
  bool HasColliders() const {
    for (const auto& s : spaces)
      if (!s->colliders.empty()) return true;
    return false;
  }
  ColliderSpace& WorldSpace() {
    if (spaces.empty()) {
      Log::Error("Physics: no world installed in this engine (Physics::Install)");
      std::abort();
    }
    return *spaces.front();
  }
  PhysicsWorld& World() { return *WorldSpace().world; }
};
PhysicsModule& Module() { return Engine::Current().Module<PhysicsModule>(); }

// A rotation with one scale on every axis (mirrored or not) carries a sphere to a sphere.
bool IsSimilarity(const Matrix4x4& m, float& scale) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  const Vector3 a(m[0]), b(m[1]), c(m[2]);
  const float la = glm::dot(a, a), lb = glm::dot(b, b), lc = glm::dot(c, c);
  constexpr float TOLERANCE = 1e-5f;
  if (!(la > 1e-12f) || std::fabs(lb - la) > TOLERANCE * la || std::fabs(lc - la) > TOLERANCE * la) return false;
  if (std::fabs(glm::dot(a, b)) > TOLERANCE * la || std::fabs(glm::dot(a, c)) > TOLERANCE * la ||
      std::fabs(glm::dot(b, c)) > TOLERANCE * la)
    return false;
  scale = std::sqrt(la);
  return true;
}

// Brings a frame's own pose up to date; true when its colliders must be posed afresh (it became,
// or stopped being, a frame they can be kept in).
bool SyncFrame(ColliderSpace& space) {
  const Transform* root = space.root.Get();
  if (!root) {
    const bool changed = space.inFrame;
    space.inFrame = false;
    return changed;
  }
  if (root->changeCount() == space.syncedRootChange) return false;
  space.syncedRootChange = root->changeCount();
  const Matrix4x4& toWorld = root->localToWorldMatrix();
  float scale = 1;
  const bool inFrame = IsSimilarity(toWorld, scale);
  const bool changed = inFrame != space.inFrame;
  space.inFrame = inFrame;
  if (inFrame) {
    space.fromWorld = glm::inverse(toWorld);
    space.worldToLocalLength = 1.0f / scale;
  }
  return changed;
}

ColliderSpace& SpaceFor(PhysicsModule& m, const Transform* frame) {
  if (!frame) return m.WorldSpace();
  for (auto& s : m.spaces)
    if (!s->isWorld && s->root.Get() == frame) return *s;
  auto space = std::make_unique<ColliderSpace>();
  space->root = const_cast<Transform*>(frame)->SelfRef(const_cast<Transform*>(frame));
  space->isWorld = false;
  space->world = m.World().CreateEmpty();
  space->syncedRootChange = frame->changeCount() - 1;
  SyncFrame(*space);
  m.spaces.push_back(std::move(space));
  return *m.spaces.back();
}

// The query's view of one space: whether to carry it into the frame's space.
bool CarriedIn(const ColliderSpace& space) { return !space.isWorld && space.inFrame; }
}  // namespace

void Physics::Install(std::unique_ptr<PhysicsWorld> world) {
  PhysicsModule& m = Module();
  SW_ASSERT(!m.HasColliders(), "Physics::Install: install the world before the first collider");
  if (m.HasColliders()) return;  // the colliders' ids belong to the world they were made in
  m.spaces.clear();
  auto space = std::make_unique<ColliderSpace>();
  space->world = std::move(world);
  space->inFrame = false;
  m.spaces.push_back(std::move(space));
  m.syncedParents = Transform::AnyParentChangeCount();
}

bool Physics::IsInstalled() { return !Module().spaces.empty(); }

PhysicsWorld& Physics::World() { return Module().World(); }

void Physics::Rehome() {
  PhysicsModule& m = Module();
  std::vector<Collider*> moving;
  for (auto& s : m.spaces)
    for (Collider* c : s->colliders)
      if (c->gameObject() && c->transform()->MovingFrameAbove() != s->root.Get()) moving.push_back(c);
  for (Collider* c : moving) {
    c->Leave();
    c->Join(SpaceFor(m, c->transform()->MovingFrameAbove()));
  }
}

void Physics::SyncTransforms() {
  PhysicsModule& m = Module();
  const std::uint64_t transforms = Transform::AnyChangeCount(), layers = GameObject::AnyLayerChangeCount();
  const std::uint64_t parents = Transform::AnyParentChangeCount();
  if (transforms == m.syncedTransforms && layers == m.syncedLayers && parents == m.syncedParents) return;
  if (parents != m.syncedParents) {
    m.syncedParents = parents;
    Rehome();
  }
  for (auto& s : m.spaces) {
    ColliderSpace& space = *s;
    if (space.isWorld) {
      for (Collider* c : space.colliders) c->Sync();
      continue;
    }
    const bool modeChanged = SyncFrame(space);
    const Transform* root = space.root.Get();
    // Kept in its frame, a collider moves only when something below the frame moved in it: the
    // frame's own turn re-poses none of them.
    if (space.inFrame && !modeChanged && layers == m.syncedLayers && root->frameEditCount() == space.syncedEdits)
      continue;
    for (Collider* c : space.colliders) c->Sync();
    if (root) space.syncedEdits = root->frameEditCount();
  }
  m.syncedTransforms = transforms;
  m.syncedLayers = layers;
}

PhysicsWorld& Collider::World() const { return *space_->world; }

const Transform* Collider::frame() const { return space_ ? space_->root.Get() : nullptr; }

void Collider::Join(ColliderSpace& space) {
  space_ = &space;
  PhysicsWorld& world = *space.world;
  id_ = CreateShape(world);
  world.SetUserData(id_, this);
  world.SetEnabled(id_, false);  // until the component is enabled
  syncedChange_ = 0;
  syncedInFrame_ = false;
  syncedLayer_ = -1;
  space.colliders.push_back(this);
  if (isActiveAndEnabled()) {
    Sync();
    world.SetEnabled(id_, true);
  }
}

void Collider::Leave() {
  if (!space_) return;
  ColliderSpace* space = space_;
  space_ = nullptr;
  if (!id_.IsNull()) space->world->Destroy(id_);
  id_ = {};
  auto& list = space->colliders;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (!space->isWorld && list.empty()) {
    PhysicsModule& m = Module();
    m.spaces.erase(std::remove_if(m.spaces.begin(), m.spaces.end(), [&](auto& s) { return s.get() == space; }),
                   m.spaces.end());
  }
}

void Collider::OnAttached() {
  PhysicsModule& m = Module();
  m.WorldSpace();  // a collider without a world is a programming error
  Join(SpaceFor(m, transform()->MovingFrameAbove()));
}

void Collider::OnEnable() {
  Sync();
  World().SetEnabled(id_, true);
}

void Collider::OnDisable() {
  if (Engine::CurrentOrNull() && space_) World().SetEnabled(id_, false);
}

void Collider::Sync() {
  if (id_.IsNull() || !gameObject() || !space_) return;
  Transform* t = transform();
  PhysicsWorld& world = *space_->world;
  const Transform* root = space_->root.Get();
  if (CarriedIn(*space_) && root) {
    if (!syncedInFrame_ || root->frameEditCount() != syncedFrameEdits_) {
      world.SetTransform(id_, t->MatrixRelativeTo(root));
      syncedFrameEdits_ = root->frameEditCount();
      syncedInFrame_ = true;
    }
  } else if (syncedInFrame_ || t->changeCount() != syncedChange_) {
    world.SetTransform(id_, t->localToWorldMatrix());
    syncedChange_ = t->changeCount();
    syncedInFrame_ = false;
  }
  if (gameObject()->layer() != syncedLayer_) {
    world.SetLayer(id_, gameObject()->layer());
    syncedLayer_ = gameObject()->layer();
  }
}

// Released here rather than in OnDestroy: a collider that never woke up gets no OnDestroy.
Collider::~Collider() {
  if (id_.IsNull() || !Engine::CurrentOrNull()) return;
  Leave();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  if (mesh_)
    World().SetMesh(id(), mesh_->Vertices(), mesh_->Triangles());
  else
    World().SetMesh(id(), {}, {});
}

// A collider that moves to another space (re-parented into or out of a moving frame) takes the
// mesh as it is by then.
ColliderId MeshCollider::CreateShape(PhysicsWorld& world) {
  return mesh_ ? world.CreateMeshCollider(mesh_->Vertices(), mesh_->Triangles()) : world.CreateMeshCollider({}, {});
}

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

// A ray carried into a frame's space: the same line, its lengths scaled by the frame.
struct LocalRay {
  Vector3 origin, direction;  // direction is one world unit long, carried in
  float maxDistance;
};
bool CarryRay(const ColliderSpace& space, const Vector3& origin, const Vector3& direction, float maxDistance,
              LocalRay& out) {
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length)) return false;
  out.origin = Vector3(space.fromWorld * Vector4(origin, 1));
  out.direction = glm::mat3(space.fromWorld) * (direction / length);
  out.maxDistance = std::min(maxDistance, PhysicsWorld::MAX_RAY_DISTANCE) * space.worldToLocalLength;
  return true;
}
// Back to world space: the distance in world units, the point on the world ray, and the normal
// through the inverse transpose of the frame's matrix (the transpose of its inverse).
PhysicsHit FromLocal(const ColliderSpace& space, const RaycastHit& h, const Vector3& origin, const Vector3& direction) {
  PhysicsHit hit = ToHit(h);
  hit.distance = h.distance / space.worldToLocalLength;
  hit.point = origin + glm::normalize(direction) * hit.distance;
  const Vector3 n = glm::transpose(glm::mat3(space.fromWorld)) * h.normal;
  const float nl = glm::length(n);
  hit.normal = nl > 0 ? n / nl : h.normal;
  return hit;
}
}  // namespace

std::optional<PhysicsHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask mask) {
  SyncTransforms();
  std::optional<PhysicsHit> best;
  for (auto& s : Module().spaces) {
    const ColliderSpace& space = *s;
    if (space.colliders.empty()) continue;
    std::optional<PhysicsHit> hit;
    if (!CarriedIn(space)) {
      if (auto h = space.world->Raycast(origin, direction, maxDistance, mask)) hit = ToHit(*h);
    } else if (LocalRay ray; CarryRay(space, origin, direction, maxDistance, ray)) {
      if (auto h = space.world->Raycast(ray.origin, ray.direction, ray.maxDistance, mask))
        hit = FromLocal(space, *h, origin, direction);
    }
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

std::vector<PhysicsHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask) {
  SyncTransforms();
  std::vector<PhysicsHit> out;
  for (auto& s : Module().spaces) {
    const ColliderSpace& space = *s;
    if (space.colliders.empty()) continue;
    if (!CarriedIn(space)) {
      for (auto& h : space.world->RaycastAll(origin, direction, maxDistance, mask)) out.push_back(ToHit(h));
    } else if (LocalRay ray; CarryRay(space, origin, direction, maxDistance, ray)) {
      for (auto& h : space.world->RaycastAll(ray.origin, ray.direction, ray.maxDistance, mask))
        out.push_back(FromLocal(space, h, origin, direction));
    }
  }
  // Each space's hits come nearest first; so do all of them together.
  std::stable_sort(out.begin(), out.end(),
                   [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
  return out;
}

namespace {
// The sphere as one space sees it.
void CarrySphere(const ColliderSpace& space, const Vector3& center, float radius, Vector3& c, float& r) {
  if (!CarriedIn(space)) {
    c = center;
    r = radius;
    return;
  }
  c = Vector3(space.fromWorld * Vector4(center, 1));
  r = radius * space.worldToLocalLength;
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
  SyncTransforms();
  std::vector<Collider*> out;
  for (auto& s : Module().spaces) {
    if (s->colliders.empty()) continue;
    Vector3 c;
    float r;
    CarrySphere(*s, center, radius, c, r);
    for (ColliderId id : s->world->OverlapSphere(c, r, mask))
      out.push_back(static_cast<Collider*>(s->world->GetUserData(id)));
  }
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   LayerMask mask) {
  SyncTransforms();
  if (!results || capacity <= 0) return 0;
  PhysicsModule& m = Module();
  // Sized to the caller's buffer, so no capacity is quietly cut; grows only when a caller asks
  // for more room than any before.
  std::vector<ColliderId>& ids = m.idScratch;
  if (ids.size() < static_cast<std::size_t>(capacity)) ids.resize(static_cast<std::size_t>(capacity));
  int n = 0;
  for (auto& s : m.spaces) {
    if (s->colliders.empty()) continue;
    if (n >= capacity) break;
    Vector3 c;
    float r;
    CarrySphere(*s, center, radius, c, r);
    const int found = s->world->OverlapSphereNonAlloc(c, r, ids.data(), capacity - n, mask);
    for (int i = 0; i < found; ++i)
      results[n + i] = static_cast<Collider*>(s->world->GetUserData(ids[static_cast<std::size_t>(i)]));
    n += found;
  }
  return n;
}

}  // namespace sw
