// The chest key and the thread probe query the world every frame; once warm, those queries must
// not touch Bullet's heap. Bullet routes all its allocations through one replaceable pair of
// functions, which this test counts.
#include "platform/physics/physics_world.h"

#include "platform/physics/ring_mesh.h"

#include <bullet/LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace sw;

namespace {

int g_allocations = 0;

void* CountingAlloc(std::size_t size) {
  ++g_allocations;
  return std::malloc(size);
}
void CountingFree(void* memory) { std::free(memory); }

// Installs the counting pair for its lifetime; Bullet's defaults are malloc and free too, so
// blocks may cross from one pair to the other.
class CountBulletAllocations {
 public:
  CountBulletAllocations() {
    g_allocations = 0;
    btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  }
  ~CountBulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
  int count() const { return g_allocations; }
};

}  // namespace

TEST(PhysicsWorldAllocation, FrameQueriesLeaveBulletsHeapAloneOnceWarm) {
  auto owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  auto ring = sw::test::MakeRing();
  for (int i = 0; i < 20; ++i) {
    ColliderId id = world.CreateMeshCollider(ring.vertices, ring.indices);
    world.SetTransform(id, glm::translate(Matrix4x4(1.0f), Vector3(0.05f * static_cast<float>(i), 0, 0)));
  }
  ColliderId results[5];
  auto frame = [&](float x) {
    auto hit = world.Raycast({x, 20, 0.01f}, {0, -1, 0}, 20.0f);
    return hit ? world.OverlapSphereNonAlloc(hit->point, 0.05f, results, 5) : -1;
  };
  ASSERT_GT(frame(0.5f), 1);  // warm-up

  int found = 0;
  {
    CountBulletAllocations counter;
    for (int i = 0; i < 50; ++i) found += frame(0.02f * static_cast<float>(i % 40));
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_GT(found, 50);
}
