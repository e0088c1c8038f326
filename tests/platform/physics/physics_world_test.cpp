/*
 * Drives a Bullet-backed PhysicsWorld through its public calls and compares rays and sphere
 * overlaps with answers worked out from simple geometry. A test makes its own world, adds
 * colliders, usually poses them with SetTransform and then queries, so no state passes from one
 * test to the next. Colliders are handled by ColliderId, and queries give that same id back, which
 * is how a test tells which shape was met. Parameterized suites pair a case struct with one test
 * body; the rest are single scenarios about moving, scaling, reshaping, disabling and destroying.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/ring_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace sw;
using sw::test::MakeQuad;
using sw::test::MakeRing;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

// Unit length, so for a ray cast along it the hit distance equals the drop in height, which many
// expectations below rely on.
const Vector3 DOWN(0, -1, 0);

Matrix4x4 At(const Vector3& position) { return glm::translate(Matrix4x4(1.0f), position); }
// Rotates about the collider's own origin first and translates after, since the matrix on the
// right applies first. The axis is normalized here, so callers may pass one such as (1, 0, 1).
Matrix4x4 Turned(const Vector3& position, float radians, const Vector3& axis) {
  return At(position) * glm::mat4_cast(glm::angleAxis(radians, glm::normalize(axis)));
}

// The quad lies flat in its local plane y = 0 and reaches to 1 along X, so position.y is the
// height at which a vertical ray meets it. The mesh arrays are locals that die on return, which
// relies on the world keeping its own copy.
ColliderId AddQuadAt(PhysicsWorld& world, const Vector3& position) {
  auto quad = MakeQuad();
  ColliderId id = world.CreateMeshCollider(quad.vertices, quad.indices);
  world.SetTransform(id, At(position));
  return id;
}

// The ring stands with its axis along X. The centre line of its tube has radius 0.5 and the tube
// itself 0.025, so the ring tops out at position.y + 0.525 and is 0.05 thick along X.
ColliderId AddRingAt(PhysicsWorld& world, const Vector3& position) {
  auto ring = MakeRing();
  ColliderId id = world.CreateMeshCollider(ring.vertices, ring.indices);
  world.SetTransform(id, At(position));
  return id;
}

// Height of the nearest hit straight down from origin, NaN when nothing is hit.
float HitHeight(PhysicsWorld& world, const Vector3& origin) {
  auto hit = world.Raycast(origin, DOWN);
  // NaN compares false with everything, so a miss makes EXPECT_NEAR on the result fail instead of
  // passing as some height.
  return hit ? hit->point.y : NAN;
}

// The tolerance applies to each axis on its own, so the whole distance may reach about 1.7 times
// it. In return, a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where a ray straight down at (x, z) = (0.01, 0.01) from a ring's centre meets the smooth torus
// (0.5 + sqrt(0.025^2 - 0.01^2)); the test ring's facets lie up to ~4.4 mm inside it.
constexpr float RING_TOP_NEAR_CENTRE = 0.5229f;
// Wider than the 4.4 mm the facets can lie inside the torus, yet far below the tube's thickness of
// 0.05, so a hit on the tube's underside cannot pass for its top.
constexpr float FACET_TOLERANCE = 0.006f;

}  // namespace

// --- Rays ---

struct RayShapeCase {
  std::string name;
  // A function and not an id, since the cases are listed before the test body has made a world to
  // put a collider in.
  std::function<ColliderId(PhysicsWorld&)> make;
  Vector3 origin, direction;
  // The expected hit in world space; the normal is unit length and faces back against the ray.
  Vector3 point, normal;
  float distance;
  float tolerance;
  bool isMesh;
};

// The fixture is empty: it only ties RayShapeCase to TEST_P, and the world is made in the test
// body.
class PhysicsWorldRayShape : public ::testing::TestWithParam<RayShapeCase> {};

TEST_P(PhysicsWorldRayShape, RaycastMeetsTheSurfaceFacingTheRay) {
  const RayShapeCase& c = GetParam();
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  // Only the address matters: it goes in as user data and must come back unchanged in the hit.
  int marker = 0;
  ColliderId id = c.make(world);
  world.SetUserData(id, &marker);

  auto hit = world.Raycast(c.origin, c.direction);
  // ASSERT ends the test here on a miss, because the lines below dereference the optional.
  ASSERT_TRUE(hit.has_value());
  ExpectNear(hit->point, c.point, c.tolerance);
  ExpectNear(hit->normal, c.normal, c.tolerance);
  EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
  EXPECT_NEAR(hit->distance, c.distance, c.tolerance);
  EXPECT_EQ(hit->collider, id);
  EXPECT_EQ(hit->userData, &marker);
  // Only meshes have triangles to name; boxes and spheres report -1.
  if (c.isMesh)
    EXPECT_GE(hit->triangleIndex, 0);
  else
    EXPECT_EQ(hit->triangleIndex, -1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsWorldRayShape,
                         ::testing::Values(RayShapeCase{"QuadFromAbove",
                                                        [](PhysicsWorld& w) {
                                                          return AddQuadAt(w, {0, 1, 0});
                                                        },
                                                        {0.3f, 5, -0.2f},
                                                        DOWN,
                                                        {0.3f, 1, -0.2f},
                                                        {0, 1, 0},
                                                        4.0f,
                                                        1e-4f,
                                                        true},
                                           RayShapeCase{"QuadFromBelow",
                                                        [](PhysicsWorld& w) {
                                                          // Same quad from the other side: from y = -3 up to y
                                                          // = 1 is again 4, but the normal flips to (0, -1,
                                                          // 0). A mesh is hit from both sides, whatever its
                                                          // winding.
                                                          return AddQuadAt(w, {0, 1, 0});
                                                        },
                                                        {0.3f, -3, -0.2f},
                                                        {0, 1, 0},
                                                        {0.3f, 1, -0.2f},
                                                        {0, -1, 0},
                                                        4.0f,
                                                        1e-4f,
                                                        true},
                                           RayShapeCase{"BoxTop",
                                                        [](PhysicsWorld& w) {
                                                          // CreateBox takes half extents: 0.5 in Y around a
                                                          // centre at y = 1 puts the top at 1.5, which is 3.5
                                                          // below the ray's start at 5.
                                                          ColliderId id = w.CreateBox({1, 0.5f, 2});
                                                          w.SetTransform(id, At({0, 1, 0}));
                                                          return id;
                                                        },
                                                        {0.2f, 5, 0.3f},
                                                        DOWN,
                                                        {0.2f, 1.5f, 0.3f},
                                                        {0, 1, 0},
                                                        3.5f,
                                                        1e-5f,
                                                        false},
                                           RayShapeCase{"BoxSide",
                                                        [](PhysicsWorld& w) {
                                                          // The side face is at x = 1, the half extent along
                                                          // X, so a ray from x = 5 travels 4.
                                                          ColliderId id = w.CreateBox({1, 0.5f, 2});
                                                          w.SetTransform(id, At({0, 1, 0}));
                                                          return id;
                                                        },
                                                        {5, 1.2f, 0.3f},
                                                        {-1, 0, 0},
                                                        {1, 1.2f, 0.3f},
                                                        {1, 0, 0},
                                                        4.0f,
                                                        1e-5f,
                                                        false},
                                           RayShapeCase{"SphereTop",
                                                        [](PhysicsWorld& w) {
                                                          ColliderId id = w.CreateSphere(0.5f);
                                                          w.SetTransform(id, At({0, 1, 0}));
                                                          return id;
                                                        },
                                                        {0, 5, 0},
                                                        DOWN,
                                                        {0, 1.5f, 0},
                                                        {0, 1, 0},
                                                        3.5f,
                                                        1e-5f,
                                                        false},
                                           RayShapeCase{"SphereSlanted",
                                                        [](PhysicsWorld& w) {
                                                          // Off centre by 0.3 on a radius of 0.5, the surface
                                                          // rises sqrt(0.25 - 0.09) = 0.4 above the centre, so
                                                          // the hit is at y = 1.4 and the distance is 3.6. The
                                                          // normal is (0.3, 0.4) / 0.5 = (0.6, 0.8).
                                                          ColliderId id = w.CreateSphere(0.5f);
                                                          w.SetTransform(id, At({0, 1, 0}));
                                                          return id;
                                                        },
                                                        {0.3f, 5, 0},
                                                        DOWN,
                                                        {0.3f, 1.4f, 0},
                                                        {0.6f, 0.8f, 0},
                                                        3.6f,
                                                        1e-5f,
                                                        false}),
                         [](const ::testing::TestParamInfo<RayShapeCase>& info) { return info.param.name; });

// Ties the reported triangle index to the geometry: the facet is rebuilt from the caller's own
// index array and moved by the collider's position, and the hit point and normal must agree with
// it. This needs the index to count triangles in the order they were passed in.
TEST(PhysicsWorld, RayOnARingLiesOnTheFacetItReports) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  auto ring = MakeRing();
  ColliderId id = world.CreateMeshCollider(ring.vertices, ring.indices);
  world.SetTransform(id, At({2, 0, 0}));
  Vector3 origin(2.01f, 5, 0.01f);
  auto hit = world.Raycast(origin, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, id);
  EXPECT_NEAR(hit->point.y, RING_TOP_NEAR_CENTRE, FACET_TOLERANCE);
  EXPECT_NEAR(hit->distance, origin.y - hit->point.y, 1e-5f);

  ASSERT_GE(hit->triangleIndex, 0);
  ASSERT_LT(hit->triangleIndex, static_cast<int>(ring.indices.size() / 3));
  Vector3 v[3];
  for (int k = 0; k < 3; ++k)
    v[k] = ring.vertices[ring.indices[static_cast<std::size_t>(3 * hit->triangleIndex + k)]] + Vector3(2, 0, 0);
  Vector3 facetNormal = glm::normalize(glm::cross(v[1] - v[0], v[2] - v[0]));
  // The winding may give the normal on either side. The ray comes from above, so the reported
  // normal is the one that points up.
  if (facetNormal.y < 0) facetNormal = -facetNormal;
  // No distance from the facet's plane: the hit lies on the flat triangle, not on the smooth torus
  // it approximates.
  EXPECT_NEAR(glm::dot(hit->point - v[0], facetNormal), 0.0f, 1e-5f);
  ExpectNear(hit->normal, facetNormal, 1e-5f);
}

// Both rays start within a solid, 0.2 across and 0.3 up from its centre, and leave through its
// underside. Leaving a solid does not count as a hit. The 5 between the shapes keeps each ray
// clear of the other one.
TEST(PhysicsWorld, RayStartingInsideASolidDoesNotHitIt) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  world.CreateBox({1, 1, 1});
  ColliderId sphere = world.CreateSphere(1.0f);
  world.SetTransform(sphere, At({5, 0, 0}));
  EXPECT_FALSE(world.Raycast({0.2f, 0.3f, 0}, DOWN).has_value());
  EXPECT_FALSE(world.Raycast({5.2f, 0.3f, 0}, DOWN).has_value());
}

struct RayReachCase {
  std::string name;
  Vector3 origin, direction;
  float maxDistance;
  bool hits;
};

class PhysicsWorldRayReach : public ::testing::TestWithParam<RayReachCase> {};

// A quad at y = 1, the ray starting 4 above it unless the case says otherwise.
TEST_P(PhysicsWorldRayReach, RaycastHitsOnlyWithinItsSegment) {
  const RayReachCase& c = GetParam();
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  AddQuadAt(world, {0, 1, 0});
  auto hit = world.Raycast(c.origin, c.direction, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.hits);
  // Distances are world units whatever the direction's length.
  if (hit) {
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
  }
  // RaycastAll has to treat the limit and degenerate input as Raycast does, giving an empty list
  // where Raycast gives no hit.
  EXPECT_EQ(world.RaycastAll(c.origin, c.direction, c.maxDistance).size(), c.hits ? 1u : 0u);
}

// The quad is 4 below the origin, so 3.99 falls short and 4.01 reaches it. With direction (0, -10,
// 0) the limit still means 4.01 world units, so the direction gives only a heading. A zero
// direction and a zero, negative or NaN distance yield no hit, while INFINITY is a valid reach.
INSTANTIATE_TEST_SUITE_P(Reach, PhysicsWorldRayReach,
                         ::testing::Values(RayReachCase{"JustShort", {0, 5, 0}, DOWN, 3.99f, false},
                                           RayReachCase{"JustLongEnough", {0, 5, 0}, DOWN, 4.01f, true},
                                           RayReachCase{"Infinite", {0, 5, 0}, DOWN, INFINITY, true},
                                           RayReachCase{"LongDirection", {0, 5, 0}, {0, -10, 0}, 4.01f, true},
                                           RayReachCase{"PointingAway", {0, 5, 0}, {0, 1, 0}, INFINITY, false},
                                           RayReachCase{"ZeroDirection", {0, 5, 0}, {0, 0, 0}, INFINITY, false},
                                           RayReachCase{"ZeroDistance", {0, 5, 0}, DOWN, 0.0f, false},
                                           RayReachCase{"NegativeDistance", {0, 5, 0}, DOWN, -1.0f, false},
                                           RayReachCase{"NaNDistance", {0, 5, 0}, DOWN, NAN, false}),
                         [](const ::testing::TestParamInfo<RayReachCase>& info) { return info.param.name; });

// Near 5000 neighbouring floats are about 0.0005 apart, so the tolerance is 0.01 here and not the
// 1e-4 used close to the origin. An infinite reach must not cost the distance more precision than
// that.
TEST(PhysicsWorld, InfiniteRayFindsAFarColliderAtTheRightDistance) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId far = AddQuadAt(world, {0, -5000, 0});
  auto hit = world.Raycast({0.5f, 0, 0.25f}, DOWN, INFINITY);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, far);
  EXPECT_NEAR(hit->distance, 5000.0f, 0.01f);
  ExpectNear(hit->point, {0.5f, -5000, 0.25f}, 0.01f);
}

TEST(PhysicsWorld, RaycastReturnsTheNearestOfSeveralColliders) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  AddQuadAt(world, {0, 1, 0});
  // Made between the other two, so neither the first nor the last collider created is the right
  // answer. The ray starts at 10 and this quad is at 3: distance 7.
  ColliderId top = AddQuadAt(world, {0, 3, 0});
  AddQuadAt(world, {0, 2, 0});
  auto hit = world.Raycast({0.1f, 10, 0.1f}, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, top);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
}

TEST(PhysicsWorld, RaycastAllReportsEachColliderOnceNearestFirst) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  // Created out of order; the ray runs down the quads' shared diagonal edge and through the
  // ring's tube twice (four surfaces), so Bullet reports several hits for most colliders.
  ColliderId middle = AddQuadAt(world, {0, 2, 0});
  // Lowest of the four though made second: its top is at y = -0.475, under the quad at y = 1, so
  // it has to come last in the result.
  ColliderId ring = AddRingAt(world, {0.25f, -1, 0.25f});
  ColliderId top = AddQuadAt(world, {0, 3, 0});
  ColliderId bottom = AddQuadAt(world, {0, 1, 0});

  auto hits = world.RaycastAll({0.25f, 10, 0.25f}, DOWN);
  // Four entries for four colliders: repeated hits on one collider are folded into a single entry.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, top);
  EXPECT_EQ(hits[1].collider, middle);
  EXPECT_EQ(hits[2].collider, bottom);
  EXPECT_EQ(hits[3].collider, ring);
  EXPECT_NEAR(hits[0].distance, 7.0f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 8.0f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 9.0f, 1e-4f);
  // The ring's entry is its nearest surface: the top of the tube, at y = -1 + 0.525.
  EXPECT_NEAR(hits[3].distance, 10.0f - (-1.0f + 0.525f), FACET_TOLERANCE);
  // The normal must come from the same surface as the distance, the top of the tube, which faces
  // up.
  EXPECT_GT(hits[3].normal.y, 0.9f);
}

// The quads lie at distances 7, 8 and 9, so a limit of 8.5 lets in the first two. The ray runs off
// the diagonal at x = 0.1, z = 0.3.
TEST(PhysicsWorld, RaycastAllStopsAtMaxDistance) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  AddQuadAt(world, {0, 3, 0});
  AddQuadAt(world, {0, 2, 0});
  AddQuadAt(world, {0, 1, 0});
  EXPECT_EQ(world.RaycastAll({0.1f, 10, 0.3f}, DOWN, 8.5f).size(), 2u);
}

// --- Layers ---

struct LayerCase {
  std::string name;
  int layer;
  // The layers the query accepts; found is true exactly when the bit for layer is set here.
  LayerMask mask;
  bool found;
};

class PhysicsWorldLayers : public ::testing::TestWithParam<LayerCase> {};

// Runs one mask through four query calls, which must agree on whether the collider is visible. The
// layer is a plain index, while the mask holds one bit per index.
TEST_P(PhysicsWorldLayers, QueriesSeeOnlyCollidersOnTheirMask) {
  const LayerCase& c = GetParam();
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  world.SetLayer(id, c.layer);
  EXPECT_EQ(world.GetLayer(id), c.layer);

  EXPECT_EQ(world.Raycast({0.1f, 1, 0.1f}, DOWN, INFINITY, c.mask).has_value(), c.found);
  EXPECT_EQ(world.RaycastAll({0.1f, 1, 0.1f}, DOWN, INFINITY, c.mask).size(), c.found ? 1u : 0u);
  EXPECT_EQ(world.OverlapSphere({0.1f, 0, 0.1f}, 0.1f, c.mask).size(), c.found ? 1u : 0u);
  ColliderId result;
  // A capacity of 1 is enough for the single collider, so the returned count is 0 or 1.
  EXPECT_EQ(world.OverlapSphereNonAlloc({0.1f, 0, 0.1f}, 0.1f, &result, 1, c.mask), c.found ? 1 : 0);
}

// Layer 2 is left out of DEFAULT_RAYCAST_LAYERS but is part of ALL_LAYERS. Layer 31 uses the top
// bit, which would be the sign bit of a signed int, so the shifts start from 1u. An empty mask
// lets nothing through, not even layer 0.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsWorldLayers,
    ::testing::Values(LayerCase{"DefaultOnDefaultRays", 0, LayerMask::DEFAULT_RAYCAST_LAYERS, true},
                      LayerCase{"IgnoreRaycastOnDefaultRays", 2, LayerMask::DEFAULT_RAYCAST_LAYERS, false},
                      LayerCase{"IgnoreRaycastOnAllLayers", 2, LayerMask::ALL_LAYERS, true},
                      LayerCase{"CoilOnCoil", 8, LayerMask::GetMask({"Coil"}), true},
                      LayerCase{"CoilOnTargetCoil", 8, LayerMask::GetMask({"TargetCoil"}), false},
                      LayerCase{"CoilOnCoilAndBrush", 8, LayerMask::GetMask({"Brush", "Coil"}), true},
                      LayerCase{"TopBitOnItsOwnMask", 31, LayerMask(1u << 31), true},
                      LayerCase{"TopBitOnOthers", 31, LayerMask(~(1u << 31)), false},
                      LayerCase{"AnyOnEmptyMask", 0, LayerMask(0u), false}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

// The default masks differ: a ray without a mask skips Ignore Raycast, whereas a sphere query
// without one includes it. The sphere has radius 0 and its centre on the quad's surface, which
// counts as touching.
TEST(PhysicsWorld, SphereQueriesSeeIgnoreRaycastByDefault) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  world.SetLayer(id, LayerMask::NameToLayer("Ignore Raycast"));
  EXPECT_FALSE(world.Raycast({0.1f, 1, 0.1f}, DOWN).has_value());
  EXPECT_THAT(world.OverlapSphere({0.1f, 0, 0.1f}, 0.0f), UnorderedElementsAre(id));
}

// --- Sphere overlaps ---

struct RingOverlapCase {
  std::string name;
  float radius;
  std::vector<int> rings;  // -1, 0, +1: the rings at x = -0.05, 0, 0.05
};

class PhysicsWorldRingOverlap : public ::testing::TestWithParam<RingOverlapCase> {};

// Three rings side by side, as on the coil; the probe sits where a ray meets the middle one at
// x = 0.01: 0.022 from the right ring's surface and 0.040 from the left one's.
TEST_P(PhysicsWorldRingOverlap, OverlapSphereFindsTheRingsWithinTheRadiusOfTheHitPoint) {
  const RingOverlapCase& c = GetParam();
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  // Spaced by the tube's thickness of 0.05, so neighbours just touch. The ray at x = 0.01 comes
  // down on the middle ring, which spans -0.025 to 0.025.
  ColliderId rings[3] = {AddRingAt(world, {-0.05f, 0, 0}), AddRingAt(world, {0, 0, 0}),
                         AddRingAt(world, {0.05f, 0, 0})};
  auto hit = world.Raycast({0.01f, 5, 0.01f}, DOWN);
  ASSERT_TRUE(hit.has_value());
  ASSERT_EQ(hit->collider, rings[1]);

  std::vector<ColliderId> expected;
  // Maps -1, 0 and +1 to array slots 0, 1 and 2.
  for (int ring : c.rings) expected.push_back(rings[ring + 1]);
  // The comparison ignores order, so nothing here says that the nearest collider comes first.
  EXPECT_THAT(world.OverlapSphere(hit->point, c.radius), UnorderedElementsAreArray(expected));
  ColliderId results[8];
  int count = world.OverlapSphereNonAlloc(hit->point, c.radius, results, 8);
  // Only the first count entries are results; the rest of the buffer is left out of the
  // comparison.
  EXPECT_THAT(std::vector<ColliderId>(results, results + count), UnorderedElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Radii, PhysicsWorldRingOverlap,
                         ::testing::Values(RingOverlapCase{"Zero", 0.0f, {0}}, RingOverlapCase{"Small", 0.01f, {0}},
                                           RingOverlapCase{"ReachesRight", 0.03f, {0, 1}},
                                           RingOverlapCase{"ReachesBoth", 0.05f, {-1, 0, 1}}),
                         [](const ::testing::TestParamInfo<RingOverlapCase>& info) { return info.param.name; });

struct ClearanceCase {
  std::string name;
  std::function<ColliderId(PhysicsWorld&)> make;
  Vector3 center;
  float clearance;  // from center to the shape's surface
};

class PhysicsWorldClearance : public ::testing::TestWithParam<ClearanceCase> {};

// Bullet reports contacts up to 0.02 beyond a surface; 5 mm short must still be a miss.
TEST_P(PhysicsWorldClearance, OverlapSphereJustShortMissesAndJustLongFinds) {
  const ClearanceCase& c = GetParam();
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = c.make(world);
  // QuadFace asks with radii 0.095 and 0.105 against a gap of 0.1. The shorter sphere ends 0.005
  // from the surface, within Bullet's contact band of 0.02, so a reported contact alone is no
  // proof of an overlap.
  EXPECT_TRUE(world.OverlapSphere(c.center, c.clearance - 0.005f).empty());
  EXPECT_THAT(world.OverlapSphere(c.center, c.clearance + 0.005f), UnorderedElementsAre(id));
  ColliderId result;
  // The buffer version has to draw the line between miss and overlap at the same place.
  EXPECT_EQ(world.OverlapSphereNonAlloc(c.center, c.clearance - 0.005f, &result, 1), 0);
  EXPECT_EQ(world.OverlapSphereNonAlloc(c.center, c.clearance + 0.005f, &result, 1), 1);
}

// The gaps follow from the sizes. The quad ends at x = 1, so 1.06 is 0.06 past its edge; the
// ring's top is at 0.525, so 0.6 is 0.075 above it; the box face is at 0.5, so 0.8 is 0.3 away;
// the sphere of radius 0.5 ends 0.5 below y = 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsWorldClearance,
    ::testing::Values(ClearanceCase{"QuadFace",
                                    [](PhysicsWorld& w) {
                                      return AddQuadAt(w, {0, 0, 0});
                                    },
                                    {0.2f, 0.1f, 0.3f},
                                    0.1f},
                      ClearanceCase{"QuadEdge",
                                    [](PhysicsWorld& w) {
                                      return AddQuadAt(w, {0, 0, 0});
                                    },
                                    {1.06f, 0, 0.3f},
                                    0.06f},
                      ClearanceCase{"RingOutside",
                                    [](PhysicsWorld& w) {
                                      return AddRingAt(w, {0, 0, 0});
                                    },
                                    {0, 0.6f, 0},
                                    0.075f},
                      ClearanceCase{"BoxFace",
                                    [](PhysicsWorld& w) {
                                      return w.CreateBox({0.5f, 0.5f, 0.5f});
                                    },
                                    {0.8f, 0, 0},
                                    0.3f},
                      ClearanceCase{
                          "SphereSurface", [](PhysicsWorld& w) { return w.CreateSphere(0.5f); }, {0, 1.0f, 0}, 0.5f}),
    [](const ::testing::TestParamInfo<ClearanceCase>& info) { return info.param.name; });

// Boxes and spheres count as filled, so a point inside them overlaps at radius 0 although the
// surface is some way off. A mesh is only its surface: the last point is 0.01 above the quad,
// within Bullet's contact band, and must find nothing.
TEST(PhysicsWorld, ZeroRadiusFindsSolidsAroundThePointButNotSurfacesAway) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId box = world.CreateBox({0.5f, 0.5f, 0.5f});
  ColliderId sphere = world.CreateSphere(0.5f);
  world.SetTransform(sphere, At({5, 0, 0}));
  AddQuadAt(world, {0, 3, 0});
  EXPECT_THAT(world.OverlapSphere({0.1f, 0.2f, 0}, 0.0f), UnorderedElementsAre(box));
  EXPECT_THAT(world.OverlapSphere({5.1f, 0, 0.1f}, 0.0f), UnorderedElementsAre(sphere));
  EXPECT_TRUE(world.OverlapSphere({0.1f, 3.01f, 0}, 0.0f).empty());
}

TEST(PhysicsWorld, OverlapSphereNonAllocWritesAtMostCapacity) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  std::vector<ColliderId> boxes;
  // Five identical boxes in one place, none moved from the origin, so the query has five matches
  // whatever the capacity.
  for (int i = 0; i < 5; ++i) boxes.push_back(world.CreateBox({0.5f, 0.5f, 0.5f}));

  // Starts as null ids, so an entry the query did not write can be recognized below.
  ColliderId results[8] = {};
  // With five matches and room for three, the return value is the number written, not the number
  // that matched.
  ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 0.1f, results, 3), 3);
  std::vector<ColliderId> some(results, results + 3);
  // Which three come back is left open, so they need only be distinct and among the boxes.
  // std::unique drops equal neighbours only, hence the sort by index first.
  std::sort(some.begin(), some.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
  EXPECT_EQ(std::unique(some.begin(), some.end()), some.end());
  for (ColliderId id : some) EXPECT_NE(std::find(boxes.begin(), boxes.end(), id), boxes.end());
  // The fourth slot still holds its null id: nothing was written past the capacity.
  EXPECT_TRUE(results[3].IsNull());

  ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 0.1f, results, 8), 5);
  EXPECT_THAT(std::vector<ColliderId>(results, results + 5), UnorderedElementsAreArray(boxes));
  // No room and no buffer both give 0, the latter even though the stated capacity is 4.
  EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 0.1f, results, 0), 0);
  EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 0.1f, nullptr, 4), 0);
}

// --- Moving, scaling and replacing ---

TEST(PhysicsWorld, MovedColliderIsFoundAtItsNewPlaceOnly) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId ring = AddRingAt(world, {0, 0, 0});
  // Measured and not computed, since the facets sit slightly inside the smooth ring. Comparing
  // before and after a pure move can then use 1e-5 instead of the facet tolerance.
  float heightBefore = HitHeight(world, {0.01f, 5, 0.01f});
  auto sideBefore = world.Raycast({10, 0.5f, 0.01f}, {-1, 0, 0});
  ASSERT_TRUE(sideBefore.has_value());
  world.SetTransform(ring, At({3, 1, 0}));

  // The first ray again, at the old place, which must be empty now.
  EXPECT_FALSE(world.Raycast({0.01f, 5, 0.01f}, DOWN).has_value());
  auto hit = world.Raycast({3.01f, 5, 0.01f}, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, heightBefore + 1, 1e-5f);
  // Sideways rays and sphere queries go by the broadphase bounds, which must have moved too.
  auto side = world.Raycast({10, 1.5f, 0.01f}, {-1, 0, 0});
  ASSERT_TRUE(side.has_value());
  // This ray was raised with the ring from y = 0.5 to 1.5, so it meets the same spot of the tube,
  // 3 further along X.
  EXPECT_NEAR(side->point.x, sideBefore->point.x + 3, 1e-5f);
  EXPECT_THAT(world.OverlapSphere(hit->point, 0.0f), UnorderedElementsAre(ring));
  EXPECT_TRUE(world.OverlapSphere({0.01f, heightBefore, 0.01f}, 0.01f).empty());
}

// The box has half extents of 2 along X and 0.1 along Y and Z. After the turn its top is at y = 2
// and nothing is left at x = 1.5, where the unturned box would be.
TEST(PhysicsWorld, RotatedCollidersFollowTheirRotation) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId box = world.CreateBox({2, 0.1f, 0.1f});
  // Turned a quarter around Z, the long axis stands upright.
  world.SetTransform(box, Turned({0, 0, 0}, Mathf::PI / 2, {0, 0, 1}));
  auto hit = world.Raycast({0, 5, 0}, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
  EXPECT_FALSE(world.Raycast({1.5f, 5, 0}, DOWN).has_value());
}

struct ScaledMeshCase {
  std::string name;
  // The full pose of the mesh with its scale included; SetTransform takes no separate scale.
  Matrix4x4 localToWorld;
};

class PhysicsWorldScaledMesh : public ::testing::TestWithParam<ScaledMeshCase> {};

// A slanted square (local plane y = x) under scales that change its slope: the hit must lie on
// the transformed plane, with the transformed normal (inverse transpose), facing the ray.
TEST_P(PhysicsWorldScaledMesh, RaycastMeetsTheScaledSurfaceWithItsTrueNormal) {
  const Matrix4x4& m = GetParam().localToWorld;
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  // The corners satisfy y = x, so an uneven scale changes the slope. A quad flat in y = 0 would
  // keep its normal under scales along the axes and show nothing of how normals are transformed.
  std::vector<Vector3> slant = {{-1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, -1, 1}};
  ColliderId id = world.CreateMeshCollider(slant, {0, 2, 1, 0, 3, 2});
  world.SetTransform(id, m);

  // The fourth column is the translation, which is also where the local origin lands. The origin
  // lies on y = x, so this is a point on the transformed plane.
  Vector3 planePoint(m[3]);
  // (-1, 1, 0) is the local normal of y = x. For StretchedX the inverse transpose turns it into
  // (-0.5, 1, 0), the normal of y = x / 2. Multiplying by the matrix itself would give (-2, 1, 0),
  // which is not perpendicular to that plane.
  Vector3 normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * Vector3(-1, 1, 0));
  if (normal.y < 0) normal = -normal;  // the ray comes from above
  Vector3 origin = planePoint + Vector3(0.1f, 10, 0.1f);
  // Ray and plane intersection: the gap along the normal divided by how fast the ray closes it.
  // For StretchedX, from (0.1, 10, 0.1) down to the plane y = x / 2, the hit is at y = 0.05 and
  // the distance 9.95.
  float distance = glm::dot(planePoint - origin, normal) / glm::dot(DOWN, normal);

  auto hit = world.Raycast(origin, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, distance, 1e-3f);
  ExpectNear(hit->point, origin + DOWN * distance, 1e-3f);
  ExpectNear(hit->normal, normal, 1e-4f);
}

// Mirrored reverses the triangles' winding, yet the normal must still face the ray.
// TurnedAndStretched scales in local space first and turns afterwards, so its scale axes are not
// the world's axes.
INSTANTIATE_TEST_SUITE_P(Scales, PhysicsWorldScaledMesh,
                         ::testing::Values(ScaledMeshCase{"Identity", Matrix4x4(1.0f)},
                                           ScaledMeshCase{"StretchedX", glm::scale(Matrix4x4(1.0f), Vector3(2, 1, 1))},
                                           ScaledMeshCase{"SquashedY", glm::scale(At({0, 1, 0}), Vector3(1, 0.5f, 3))},
                                           ScaledMeshCase{"Mirrored", glm::scale(At({1, 0, 0}), Vector3(-1, 1, 1))},
                                           ScaledMeshCase{"TurnedAndStretched",
                                                          glm::scale(Turned({1, 2, 3}, 0.35f, {1, 0, 1}),
                                                                     Vector3(2, 0.75f, 1.5f))}),
                         [](const ::testing::TestParamInfo<ScaledMeshCase>& info) { return info.param.name; });

TEST(PhysicsWorld, ScaledRingAndScaledSolidsGrowWithTheirScale) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId ring = world.CreateMeshCollider(MakeRing().vertices, MakeRing().indices);
  float unscaledHeight = HitHeight(world, {0.01f, 5, 0.01f});
  world.SetTransform(ring, glm::scale(Matrix4x4(1.0f), Vector3(2.0f)));
  ColliderId box = world.CreateBox({0.5f, 0.5f, 0.5f});
  // Scaled by 3 along Y alone, the half extent of 0.5 puts the top at y = 1.5.
  world.SetTransform(box, glm::scale(At({5, 0, 0}), Vector3(1, 3, 1)));
  ColliderId sphere = world.CreateSphere(0.5f);
  // Spheres take the largest scale.
  world.SetTransform(sphere, glm::scale(At({10, 0, 0}), Vector3(1, 4, 0.5f)));

  // The ray's offset is doubled with the ring, from 0.01 to 0.02, so it strikes the same spot of
  // the same facet and the height is twice the unscaled one, within rounding.
  auto ringHit = world.Raycast({0.02f, 5, 0.02f}, DOWN);
  ASSERT_TRUE(ringHit.has_value());
  EXPECT_EQ(ringHit->collider, ring);
  EXPECT_NEAR(ringHit->point.y, 2 * unscaledHeight, 1e-5f);
  auto boxHit = world.Raycast({5, 5, 0}, DOWN);
  ASSERT_TRUE(boxHit.has_value());
  EXPECT_NEAR(boxHit->point.y, 1.5f, 1e-3f);
  auto sphereHit = world.Raycast({10, 5, 0}, DOWN);
  ASSERT_TRUE(sphereHit.has_value());
  // Radius 0.5 times 4, the largest of the factors 1, 4 and 0.5. The sphere stays round under an
  // uneven scale instead of becoming an ellipsoid.
  EXPECT_NEAR(sphereHit->point.y, 2.0f, 1e-3f);

  // Back to unit scale, everything shrinks back.
  world.SetTransform(ring, Matrix4x4(1.0f));
  world.SetTransform(box, At({5, 0, 0}));
  world.SetTransform(sphere, At({10, 0, 0}));
  // SetTransform replaces the earlier scale and does not multiply into it, so the unscaled heights
  // return.
  EXPECT_NEAR(HitHeight(world, {0.01f, 5, 0.01f}), unscaledHeight, 1e-6f);
  EXPECT_NEAR(HitHeight(world, {5, 5, 0}), 0.5f, 1e-3f);
  EXPECT_NEAR(HitHeight(world, {10, 5, 0}), 0.5f, 1e-3f);
}

// Scaling Y by 0 would leave this quad's points where they are, as it is flat in y = 0, yet it
// still drops out of the queries: the zero factor is enough. The id stays usable, and a later
// transform with a nonzero scale brings the collider back.
TEST(PhysicsWorld, FlattenedColliderLeavesQueriesUntilItGrowsBack) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  world.SetTransform(id, glm::scale(Matrix4x4(1.0f), Vector3(1, 0, 1)));
  EXPECT_FALSE(world.Raycast({0.1f, 1, 0.1f}, DOWN).has_value());
  EXPECT_TRUE(world.OverlapSphere({0.1f, 0, 0.1f}, 0.1f).empty());
  world.SetTransform(id, Matrix4x4(1.0f));
  EXPECT_TRUE(world.Raycast({0.1f, 1, 0.1f}, DOWN).has_value());
}

TEST(PhysicsWorld, SetMeshReplacesTheShapeWithItsOwnCopy) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  // The quad is raised in its vertices and not by its transform, so only a change of mesh can move
  // the hit to y = 2.
  auto raised = MakeQuad();
  for (Vector3& v : raised.vertices) v.y = 2;
  world.SetMesh(id, raised.vertices, raised.indices);
  // The caller's arrays may change or go away; the collider keeps what it was given.
  for (Vector3& v : raised.vertices) v.y = 7;
  raised = {};

  auto hits = world.RaycastAll({0.1f, 10, 0.3f}, DOWN);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, id);
  // Sharing the caller's array would put the hit at 7, and keeping the first mesh would put it at
  // 0.
  EXPECT_NEAR(hits[0].point.y, 2.0f, 1e-4f);
  EXPECT_THAT(world.OverlapSphere({0.1f, 2, 0.3f}, 0.0f), UnorderedElementsAre(id));
}

// The id survives the changes of shape and the transform stays put, so the heights are the shapes'
// own: half extent 1 for the box, radius 2 for the sphere and 0 for the flat quad. The sphere is
// probed at x = 0 because its height falls off away from the centre.
TEST(PhysicsWorld, CollidersChangeShapeKind) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  world.SetBox(id, {1, 1, 1});
  EXPECT_NEAR(HitHeight(world, {0.1f, 5, 0.1f}), 1.0f, 1e-3f);
  world.SetSphere(id, 2.0f);
  EXPECT_NEAR(HitHeight(world, {0, 5, 0}), 2.0f, 1e-3f);
  world.SetMesh(id, MakeQuad().vertices, MakeQuad().indices);
  EXPECT_NEAR(HitHeight(world, {0.1f, 5, 0.1f}), 0.0f, 1e-4f);
}

struct BadMeshCase {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
};

class PhysicsWorldBadMesh : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(PhysicsWorldBadMesh, UnusableMeshGivesAColliderThatNothingMeets) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = world.CreateMeshCollider(GetParam().vertices, GetParam().indices);
  // Creation does not fail on bad data: it returns a valid id for a collider the queries pass
  // over, and the caller can give it a mesh later.
  EXPECT_TRUE(world.IsValid(id));
  EXPECT_FALSE(world.Raycast({0.1f, 5, 0.1f}, DOWN).has_value());
  EXPECT_TRUE(world.OverlapSphere({0.1f, 0, 0.1f}, 1.0f).empty());
  // A usable mesh brings it into the queries.
  world.SetMesh(id, MakeQuad().vertices, MakeQuad().indices);
  EXPECT_TRUE(world.Raycast({0.1f, 5, 0.1f}, DOWN).has_value());
}

// The cases are no data at all, two indices where a triangle needs three, and an index beyond the
// vertices. In the last one the first triangle, 0, 2, 1, is in order by itself, so one bad index
// voids the whole mesh.
INSTANTIATE_TEST_SUITE_P(Data, PhysicsWorldBadMesh,
                         ::testing::Values(BadMeshCase{"Empty", {}, {}},
                                           BadMeshCase{"NoWholeTriangle", MakeQuad().vertices, {0, 1}},
                                           BadMeshCase{"IndexPastVertices", MakeQuad().vertices, {0, 2, 1, 0, 3, 4}}),
                         [](const ::testing::TestParamInfo<BadMeshCase>& info) { return info.param.name; });

TEST(PhysicsWorld, TrailingIndicesOfAnUnfinishedTriangleAreIgnored) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  auto quad = MakeQuad();
  // 99 is no vertex of the quad, but as a leftover it completes no triangle, so the quad stays
  // usable. The same value within a whole triangle would void the mesh.
  quad.indices.push_back(99);
  ColliderId id = world.CreateMeshCollider(quad.vertices, quad.indices);
  auto hit = world.Raycast({0.1f, 5, 0.3f}, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, id);
}

// --- Enabling and destroying ---

TEST(PhysicsWorld, DisabledColliderIsMetByNothingAndKeepsItsSettings) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  ColliderId id = AddQuadAt(world, {0, 0, 0});
  world.SetEnabled(id, false);
  EXPECT_FALSE(world.IsEnabled(id));
  // All layers are asked for, so the miss comes from the collider being disabled and not from the
  // mask.
  EXPECT_FALSE(world.Raycast({0.1f, 1, 0.1f}, DOWN, INFINITY, LayerMask::ALL_LAYERS).has_value());
  EXPECT_TRUE(world.OverlapSphere({0.1f, 0, 0.1f}, 0.5f).empty());

  // Changed while disabled, applied once enabled again.
  world.SetTransform(id, At({0, 2, 0}));
  world.SetLayer(id, LayerMask::NameToLayer("Brush"));
  world.SetEnabled(id, true);
  // Meeting the collider through the Brush mask, at y = 2, shows that both changes made while it
  // was disabled took effect.
  auto hit = world.Raycast({0.1f, 5, 0.1f}, DOWN, INFINITY, LayerMask::GetMask({"Brush"}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
  // A collider is on one layer at a time, so a mask of Default alone does not see it now.
  EXPECT_FALSE(world.Raycast({0.1f, 5, 0.1f}, DOWN, INFINITY, LayerMask::GetMask({"Default"})).has_value());
}

TEST(PhysicsWorld, DestroyedColliderIsGoneAndItsIdStaysStale) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  int marker = 0;
  ColliderId old = AddQuadAt(world, {0, 0, 0});
  world.SetUserData(old, &marker);
  world.Destroy(old);
  EXPECT_FALSE(world.IsValid(old));
  // The count covers live colliders only; a freed slot does not add to it.
  EXPECT_EQ(world.colliderCount(), 0);
  EXPECT_FALSE(world.Raycast({0.1f, 1, 0.1f}, DOWN).has_value());
  EXPECT_TRUE(world.OverlapSphere({0.1f, 0, 0.1f}, 0.5f).empty());

  // The slot is reused under a new id; the stale one reaches nothing.
  ColliderId fresh = AddQuadAt(world, {0, 0, 0});
  EXPECT_EQ(fresh.index, old.index);
  // Equal index but unequal ids: an id holds something besides the slot, which is how a stale one
  // is told from the collider now living there.
  EXPECT_NE(fresh, old);
  // Calls with the stale id do nothing. If one of these three reached the new collider, it would
  // be disabled, moved up to y = 50 or destroyed, and the last ray would miss it.
  world.SetEnabled(old, false);
  world.SetTransform(old, At({0, 50, 0}));
  world.Destroy(old);
  EXPECT_EQ(world.GetUserData(old), nullptr);
  EXPECT_TRUE(world.IsValid(fresh));
  EXPECT_EQ(world.colliderCount(), 1);
  auto hit = world.Raycast({0.1f, 1, 0.1f}, DOWN);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, fresh);
  // The marker belonged to the destroyed collider and must not carry over with the reused slot.
  EXPECT_EQ(hit->userData, nullptr);
}

TEST(PhysicsWorld, NullIdIsNeverValid) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  // With a live collider in the world, a null id mistaken for a used slot would show: Destroy on
  // it has to leave the count at 1.
  AddQuadAt(world, {0, 0, 0});
  ColliderId none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(world.IsValid(none));
  world.Destroy(none);
  EXPECT_EQ(world.colliderCount(), 1);
}
