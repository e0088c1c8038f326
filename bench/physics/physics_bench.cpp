// Per-frame physics cost of the coil: the thread probe (and the chest key, which asks the same)
// casts one ray down and collects the rings around the hit point; the coil's spin re-poses every
// ring; a ring whose collider is refreshed gets a new mesh shape.
#include "platform/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace sw;

namespace {

constexpr float RING_SPACING = 0.05f;

// A ring of the coil: a torus around the X axis, 32 x 8 quads = 512 triangles.
struct RingMesh {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
};

RingMesh MakeRing() {
  const int around = 32, tube = 8;
  const float radius = 0.5f, tubeRadius = RING_SPACING / 2;
  RingMesh mesh;
  for (int i = 0; i < around; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / around;
    for (int j = 0; j < tube; ++j) {
      float b = 2 * Mathf::PI * static_cast<float>(j) / tube;
      float r = radius + tubeRadius * std::cos(b);
      mesh.vertices.push_back({tubeRadius * std::sin(b), r * std::cos(a), r * std::sin(a)});
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % around) * tube + (j % tube)); };
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < tube; ++j)
      mesh.indices.insert(mesh.indices.end(),
                          {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  return mesh;
}

struct Coil {
  std::unique_ptr<PhysicsWorld> owned = PhysicsWorld::CreateBullet();
  PhysicsWorld& world = *owned;
  RingMesh ring = MakeRing();
  std::vector<ColliderId> rings;

  explicit Coil(int count) {
    for (int i = 0; i < count; ++i) {
      ColliderId id = world.CreateMeshCollider(ring.vertices, ring.indices);
      world.SetTransform(id, glm::translate(Matrix4x4(1.0f), Vector3(RING_SPACING * static_cast<float>(i), 0, 0)));
      world.SetLayer(id, LayerMask::NameToLayer("Coil"));
      rings.push_back(id);
    }
  }
  // Probe positions sweep the coil so that no single ring stays hot in the cache.
  float ProbeX(std::int64_t step) const {
    return RING_SPACING * (static_cast<float>(step % static_cast<std::int64_t>(rings.size())) + 0.2f);
  }
};

void BM_ThreadProbe(benchmark::State& state) {
  Coil coil(static_cast<int>(state.range(0)));
  ColliderId found[16];
  std::int64_t step = 0, rings = 0;
  for (auto _ : state) {
    auto hit = coil.world.Raycast({coil.ProbeX(step++), 3, 0.01f}, {0, -1, 0});
    int n = hit ? coil.world.OverlapSphereNonAlloc(hit->point, 0.05f, found, 16) : 0;
    rings += n;
    benchmark::DoNotOptimize(found);
  }
  state.counters["rings/probe"] = benchmark::Counter(static_cast<double>(rings) / static_cast<double>(step));
}
BENCHMARK(BM_ThreadProbe)->Arg(40)->Arg(160);

void BM_DownwardRay(benchmark::State& state) {
  Coil coil(static_cast<int>(state.range(0)));
  std::int64_t step = 0;
  for (auto _ : state) benchmark::DoNotOptimize(coil.world.Raycast({coil.ProbeX(step++), 3, 0.01f}, {0, -1, 0}));
}
BENCHMARK(BM_DownwardRay)->Arg(40)->Arg(160);

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
  Coil coil(static_cast<int>(state.range(0)));
  ColliderId found[16];
  std::int64_t step = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(coil.world.OverlapSphereNonAlloc({coil.ProbeX(step++), 0.52f, 0.01f}, 0.05f, found, 16));
}
BENCHMARK(BM_OverlapSphereNonAlloc)->Arg(40)->Arg(160);

// The coil turns every frame: every ring is re-posed.
void BM_SpinAllRings(benchmark::State& state) {
  Coil coil(static_cast<int>(state.range(0)));
  float angle = 0;
  for (auto _ : state) {
    angle += 0.05f;
    Matrix4x4 spin = glm::mat4_cast(glm::angleAxis(angle, Vector3(1, 0, 0)));
    for (std::size_t i = 0; i < coil.rings.size(); ++i) {
      Vector3 place(RING_SPACING * static_cast<float>(i), 0, 0);
      coil.world.SetTransform(coil.rings[i], glm::translate(Matrix4x4(1.0f), place) * spin);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpinAllRings)->Arg(40)->Arg(160);

// Refreshing one ring's collider from its (wound) mesh builds a new tree over its 512 triangles.
void BM_ReplaceRingMesh(benchmark::State& state) {
  Coil coil(160);
  RingMesh wound[2] = {coil.ring, coil.ring};
  for (Vector3& v : wound[1].vertices) v *= 1.01f;
  std::int64_t step = 0;
  for (auto _ : state) {
    const RingMesh& mesh = wound[step % 2];
    coil.world.SetMesh(coil.rings[static_cast<std::size_t>(step++ % 160)], mesh.vertices, mesh.indices);
  }
}
BENCHMARK(BM_ReplaceRingMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
