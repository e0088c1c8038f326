#pragma once
// Test geometry: a quad and the coil's ring shape (a torus around the X axis).
#include "platform/core/math.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace sw::test {

struct TestMesh {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
};

/// A square of the given half size in the XZ plane at the origin, as two triangles sharing the
/// diagonal from (-h, 0, -h) to (h, 0, h).
inline TestMesh MakeQuad(float halfSize = 1.0f) {
  float h = halfSize;
  return {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2}};
}

/// A torus around the X axis through the origin: radius to the tube's centre, tube radius, and
/// segments around the axis and around the tube (2 * around * tube triangles; 32 x 8 gives 512).
inline TestMesh MakeRing(float radius = 0.5f, float tubeRadius = 0.025f, int around = 32, int tube = 8) {
  TestMesh mesh;
  const float twoPi = 6.28318530718f;
  for (int i = 0; i < around; ++i) {
    float a = twoPi * static_cast<float>(i) / static_cast<float>(around);
    for (int j = 0; j < tube; ++j) {
      float b = twoPi * static_cast<float>(j) / static_cast<float>(tube);
      float r = radius + tubeRadius * std::cos(b);
      mesh.vertices.push_back({tubeRadius * std::sin(b), r * std::cos(a), r * std::sin(a)});
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % around) * tube + (j % tube)); };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < tube; ++j) {
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return mesh;
}

}  // namespace sw::test
