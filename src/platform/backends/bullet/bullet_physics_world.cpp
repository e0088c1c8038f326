#include "platform/backends/bullet/bullet_physics_world.h"

#include "platform/backends/bullet/bullet_mesh_shape.h"
#include "platform/core/assert.h"
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Bullet filters both ways, (a.group & b.mask) && (b.group & a.mask): colliders sit in their
// layer's group and accept every query, queries belong to every group and carry the caller's mask.
constexpr int ALL_GROUPS = -1;

int GroupOf(int layer) { return static_cast<int>(1u << layer); }
int MaskBits(LayerMask mask) { return static_cast<int>(mask.value()); }

Vector3 ToVector3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A query needs one pair algorithm and one manifold at a time (per-triangle algorithms come and
// go one by one); Bullet's default pools, sized for simulations, would take megabytes.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 16;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
  return info;
}

bool Accepts(const btBroadphaseProxy* proxy, int mask) {
  return (proxy->m_collisionFilterGroup & mask) != 0 && (ALL_GROUPS & proxy->m_collisionFilterMask) != 0;
}

// One ray query over the broadphase. Meshes go to Bullet's tree; boxes and spheres are solved
// exactly here, as Bullet's convex ray casts land up to millimetres off the surface.
struct RayQuery : btBroadphaseRayCallback {
  struct Hit {
    BulletCollider* collider;
    float distance;
    btVector3 normal;
    int triangleIndex;
  };

  // Receives Bullet's per-triangle hits for the mesh being tested.
  struct MeshHits : btCollisionWorld::RayResultCallback {
    RayQuery* query = nullptr;
    BulletCollider* collider = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      btVector3 normal = normalInWorldSpace
                             ? result.m_hitNormalLocal
                             : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      int triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      query->Add(collider, result.m_hitFraction * query->length, normal, triangle);
      return m_closestHitFraction;
    }
  };

  RayQuery(const btVector3& from, const btVector3& to, const btVector3& direction, float length, int mask, bool keepAll)
      : from(from), to(to), direction(direction), length(length), mask(mask), keepAll(keepAll) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
    meshHits.query = this;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!Accepts(proxy, mask)) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    BulletCollider* collider = BulletCollider::From(object);
    collider->ResolvePose();
    if (collider->isMesh()) {
      meshHits.collider = collider;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), object, object->getCollisionShape(),
                                      object->getWorldTransform(), meshHits);
    } else {
      btScalar distance;
      btVector3 normal;
      if (collider->IntersectRay(from, direction, length, distance, normal)) Add(collider, distance, normal, -1);
    }
    return true;
  }

  void Add(BulletCollider* collider, float distance, const btVector3& normal, int triangleIndex) {
    if (keepAll) {
      hits.push_back({collider, distance, normal, triangleIndex});
    } else if (!best || distance < best->distance) {
      best = Hit{collider, distance, normal, triangleIndex};
      // Lets Bullet skip triangles beyond the nearest hit so far.
      meshHits.m_closestHitFraction = distance / length;
    }
  }

  btVector3 from, to, direction;
  float length;
  int mask;
  bool keepAll;
  MeshHits meshHits;
  std::optional<Hit> best;
  std::vector<Hit> hits;
};

// Contact tests report points up to Bullet's contact threshold beyond the surface; only points
// at or inside the query sphere count.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) touched = true;
    return 0;
  }
  bool touched = false;
};

}  // namespace

std::unique_ptr<PhysicsWorld> PhysicsWorld::CreateBullet() { return std::make_unique<BulletPhysicsWorld>(); }

BulletPhysicsWorld::BulletPhysicsWorld()
    : configuration_(SmallPools()),
      dispatcher_(&configuration_),
      broadphase_(&pairCache_),
      world_(&dispatcher_, &broadphase_, &configuration_) {
  // Pairs are never asked for, so moving a proxy should not look for them either.
  broadphase_.m_deferedcollide = true;
  queryObject_.setCollisionShape(&querySphere_);
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
  for (Slot& slot : slots_)
    if (slot.collider) Detach(*slot.collider);
}

// --- Colliders ---

BulletCollider* BulletPhysicsWorld::Find(ColliderId id) const {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.collider.get() : nullptr;
}

BulletCollider& BulletPhysicsWorld::Add() {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.collider = std::make_unique<BulletCollider>(ColliderId{index, slot.generation});
  ++liveCount_;
  return *slot.collider;
}

void BulletPhysicsWorld::Sync(BulletCollider& collider) {
  collider.ResolvePose();
  btCollisionObject& object = collider.object();
  bool wanted = collider.IsQueryable();
  if (collider.inWorld && !wanted) {
    Detach(collider);
  } else if (!collider.inWorld && wanted) {
    world_.addCollisionObject(&object, GroupOf(collider.layer()), ALL_GROUPS);
    collider.inWorld = true;
    // Also widens the bounds by the contact threshold, as the sphere queries expect.
    world_.updateSingleAabb(&object);
  } else if (collider.inWorld) {
    // Without this the broadphase keeps the old bounds: sphere queries and sideways rays would
    // silently miss the collider at its new place.
    world_.updateSingleAabb(&object);
  }
}

void BulletPhysicsWorld::Detach(BulletCollider& collider) {
  if (!collider.inWorld) return;
  world_.removeCollisionObject(&collider.object());
  collider.inWorld = false;
}

namespace {
void MeshBounds(BulletCollider& collider, const std::vector<Vector3>& vertices) {
  Vector3 lo(0), hi(0);
  if (!vertices.empty()) lo = hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  collider.SetMeshBounds(lo, hi);
}
}  // namespace

ColliderId BulletPhysicsWorld::CreateMeshCollider(const std::vector<Vector3>& vertices,
                                                  const std::vector<std::uint32_t>& indices) {
  BulletCollider& collider = Add();
  collider.SetMesh(BulletMeshShape::Create(vertices, indices));
  MeshBounds(collider, vertices);
  Sync(collider);
  return collider.id();
}

ColliderId BulletPhysicsWorld::CreateBox(const Vector3& halfExtents) {
  BulletCollider& collider = Add();
  collider.SetBox(halfExtents);
  Sync(collider);
  return collider.id();
}

ColliderId BulletPhysicsWorld::CreateSphere(float radius) {
  BulletCollider& collider = Add();
  collider.SetSphere(radius);
  Sync(collider);
  return collider.id();
}

void BulletPhysicsWorld::SetMesh(ColliderId id, const std::vector<Vector3>& vertices,
                                 const std::vector<std::uint32_t>& indices) {
  BulletCollider* collider = Find(id);
  if (!collider) return;
  auto mesh = BulletMeshShape::Create(vertices, indices);
  collider->ResolvePose();
  // The old shape is freed inside SetMesh; the broadphase must not hold the object meanwhile.
  Detach(*collider);
  collider->SetMesh(std::move(mesh));
  MeshBounds(*collider, vertices);
  Sync(*collider);
}

void BulletPhysicsWorld::SetBox(ColliderId id, const Vector3& halfExtents) {
  BulletCollider* collider = Find(id);
  if (!collider) return;
  collider->ResolvePose();
  Detach(*collider);
  collider->SetBox(halfExtents);
  Sync(*collider);
}

void BulletPhysicsWorld::SetSphere(ColliderId id, float radius) {
  BulletCollider* collider = Find(id);
  if (!collider) return;
  collider->ResolvePose();
  Detach(*collider);
  collider->SetSphere(radius);
  Sync(*collider);
}

void BulletPhysicsWorld::SetTransform(ColliderId id, const Matrix4x4& localToWorld) {
  BulletCollider* collider = Find(id);
  if (!collider) return;
  if (!collider->inWorld || !collider->CanPoseLazily(localToWorld)) {
    collider->SetTransform(localToWorld);
    Sync(*collider);
    return;
  }
  // A spinning coil turns every ring every frame; decomposing each pose and refitting each box
  // would cost a frame more than the few rings a query meets. The pose waits for a query, and
  // the broadphase keeps the box it has while the collider's present box fits in it.
  collider->SetPendingPose(localToWorld);
  btVector3 min, max;
  collider->WorldBounds(localToWorld, min, max);
  btBroadphaseProxy* proxy = collider->object().getBroadphaseHandle();
  // The margin updateSingleAabb gives every box, which the sphere queries expect.
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  min -= margin;
  max += margin;
  if (proxy->m_aabbMin.x() <= min.x() && proxy->m_aabbMin.y() <= min.y() && proxy->m_aabbMin.z() <= min.z() &&
      proxy->m_aabbMax.x() >= max.x() && proxy->m_aabbMax.y() >= max.y() && proxy->m_aabbMax.z() >= max.z())
    return;
  // Room for turning: a square cross-section turned about its axis reaches sqrt(2) times as far.
  const btVector3 room = (max - min) * btScalar(0.5 * (M_SQRT2 - 1.0));
  broadphase_.setAabb(proxy, min - room, max + room, &dispatcher_);
}

void BulletPhysicsWorld::SetLayer(ColliderId id, int layer) {
  BulletCollider* collider = Find(id);
  SW_ASSERT(layer >= 0 && layer < LayerMask::LAYER_COUNT, "SetLayer: no layer {}", layer);
  if (!collider || layer < 0 || layer >= LayerMask::LAYER_COUNT) return;
  collider->SetLayer(layer);
  if (btBroadphaseProxy* proxy = collider->object().getBroadphaseHandle())
    proxy->m_collisionFilterGroup = GroupOf(layer);
}

void BulletPhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  BulletCollider* collider = Find(id);
  if (!collider || collider->enabled() == enabled) return;
  collider->SetEnabled(enabled);
  Sync(*collider);
}

void BulletPhysicsWorld::SetUserData(ColliderId id, void* userData) {
  if (BulletCollider* collider = Find(id)) collider->SetUserData(userData);
}

void BulletPhysicsWorld::Destroy(ColliderId id) {
  BulletCollider* collider = Find(id);
  if (!collider) return;
  Detach(*collider);
  Slot& slot = slots_[id.index];
  slot.collider.reset();
  // Generation 0 is the null id's.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(id.index);
  --liveCount_;
}

int BulletPhysicsWorld::GetLayer(ColliderId id) const {
  BulletCollider* collider = Find(id);
  return collider ? collider->layer() : 0;
}

bool BulletPhysicsWorld::IsEnabled(ColliderId id) const {
  BulletCollider* collider = Find(id);
  return collider && collider->enabled();
}

void* BulletPhysicsWorld::GetUserData(ColliderId id) const {
  BulletCollider* collider = Find(id);
  return collider ? collider->userData() : nullptr;
}

// --- Rays ---

std::optional<BulletPhysicsWorld::RaySegment> BulletPhysicsWorld::MakeSegment(const Vector3& origin,
                                                                              const Vector3& direction,
                                                                              float maxDistance) {
  float directionLength = glm::length(direction);
  // Written so that NaN distances fail too.
  if (!(maxDistance > 0) || !(directionLength > 0) || !std::isfinite(directionLength) || !IsFinite(origin))
    return std::nullopt;
  RaySegment ray;
  ray.origin = origin;
  ray.direction = direction / directionLength;
  ray.length = std::min(maxDistance, PhysicsWorld::MAX_RAY_DISTANCE);
  ray.from = ToBt(origin);
  ray.to = ToBt(origin + ray.direction * ray.length);
  return ray;
}

RaycastHit BulletPhysicsWorld::MakeHit(const RaySegment& ray, const BulletCollider& collider, float distance,
                                       const btVector3& bulletNormal, int triangleIndex) {
  RaycastHit hit;
  hit.distance = distance;
  // From the origin rather than Bullet's interpolation between the far ends of a long segment.
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = ToVector3(collider.SurfaceNormal(bulletNormal));
  hit.collider = collider.id();
  hit.userData = collider.userData();
  hit.triangleIndex = collider.isMesh() ? triangleIndex : -1;
  return hit;
}

std::optional<RaycastHit> BulletPhysicsWorld::DoRaycast(const Vector3& origin, const Vector3& direction,
                                                        float maxDistance, LayerMask layerMask) {
  std::optional<RaySegment> ray = MakeSegment(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  RayQuery query(ray->from, ray->to, ToBt(ray->direction), ray->length, MaskBits(layerMask), /*keepAll=*/false);
  broadphase_.rayTest(ray->from, ray->to, query);
  if (!query.best) return std::nullopt;
  return MakeHit(*ray, *query.best->collider, query.best->distance, query.best->normal, query.best->triangleIndex);
}

std::vector<RaycastHit> BulletPhysicsWorld::DoRaycastAll(const Vector3& origin, const Vector3& direction,
                                                         float maxDistance, LayerMask layerMask) {
  std::optional<RaySegment> ray = MakeSegment(origin, direction, maxDistance);
  if (!ray) return {};
  RayQuery query(ray->from, ray->to, ToBt(ray->direction), ray->length, MaskBits(layerMask), /*keepAll=*/true);
  broadphase_.rayTest(ray->from, ray->to, query);

  // Bullet reports one hit per triangle, in no order, and a hit on an edge shared by two
  // triangles twice: keep each collider's nearest hit, then order by distance.
  using Hit = RayQuery::Hit;
  auto& hits = query.hits;
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.collider != b.collider) return a.collider->id().index < b.collider->id().index;
    return a.distance < b.distance;
  });
  hits.erase(std::unique(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.collider == b.collider; }),
             hits.end());
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });

  std::vector<RaycastHit> result;
  result.reserve(hits.size());
  for (const Hit& hit : hits)
    result.push_back(MakeHit(*ray, *hit.collider, hit.distance, hit.normal, hit.triangleIndex));
  return result;
}

// --- Sphere overlaps ---

template <class Visit>
void BulletPhysicsWorld::ForEachOverlap(const Vector3& center, float radius, LayerMask layerMask, Visit&& visit) {
  if (!IsFinite(center) || !(radius >= 0)) return;
  radius = std::max(radius, PhysicsWorld::MIN_OVERLAP_RADIUS);
  querySphere_.setUnscaledRadius(radius);
  queryObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  // The broadphase walk is done here rather than through btCollisionWorld::contactTest, whose
  // tree walk allocates its stack on every call.
  struct Walker : btDbvt::ICollide {
    BulletPhysicsWorld& world;
    int mask;
    Visit& visit;
    bool stopped = false;
    btVector3 center;
    btScalar radius;
    Walker(BulletPhysicsWorld& w, int m, Visit& v, const btVector3& c, btScalar r)
        : world(w), mask(m), visit(v), center(c), radius(r) {}
    void Process(const btDbvtNode* leaf) override {
      if (stopped) return;
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      if (!Accepts(proxy, mask)) return;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      BulletCollider* collider = BulletCollider::From(object);
      collider->ResolvePose();
      bool touched;
      if (collider->isMesh()) {
        // Bullet's sphere-against-mesh contact test finds every contact point of every triangle;
        // the question is only whether one triangle is near enough.
        touched = collider->MeshTouchesSphere(center, radius);
      } else {
        TouchCallback touch;
        world.world_.contactPairTest(&world.queryObject_, object, touch);
        touched = touch.touched;
      }
      if (touched && !visit(*collider)) stopped = true;
    }
  };
  Walker walker(*this, MaskBits(layerMask), visit, ToBt(center), radius);
  btDbvtVolume volume = btDbvtVolume::FromCR(ToBt(center), radius);
  // Proxies live in two trees: recently moved ones and settled ones.
  for (btDbvt& tree : broadphase_.m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, overlapStack_, walker);
}

std::vector<ColliderId> BulletPhysicsWorld::DoOverlapSphere(const Vector3& center, float radius, LayerMask layerMask) {
  std::vector<ColliderId> result;
  ForEachOverlap(center, radius, layerMask, [&](BulletCollider& collider) {
    result.push_back(collider.id());
    return true;
  });
  return result;
}

int BulletPhysicsWorld::DoOverlapSphereNonAlloc(const Vector3& center, float radius, ColliderId* results, int capacity,
                                                LayerMask layerMask) {
  if (!results || capacity <= 0) return 0;
  int count = 0;
  ForEachOverlap(center, radius, layerMask, [&](BulletCollider& collider) {
    results[count++] = collider.id();
    return count < capacity;
  });
  return count;
}

}  // namespace sw
