#pragma once
// A background-like mesh for the tests and benchmarks of what draws behind a scene.
#include "platform/core/math.h"
#include "platform/render/mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sw::test {

/// A vertex-coloured grid of `cells` x `cells` squares in the XY plane, `size` across, its colours
/// running from `bottom` to `top` and a little across, so that any shift of it shows.
inline std::shared_ptr<Mesh> GradientGrid(float size, int cells, const Color& bottom, const Color& top) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Color> c;
  std::vector<std::uint32_t> t;
  for (int y = 0; y <= cells; ++y)
    for (int x = 0; x <= cells; ++x) {
      const float fx = static_cast<float>(x) / cells, fy = static_cast<float>(y) / cells;
      v.emplace_back((fx - 0.5f) * size, (fy - 0.5f) * size, 0.0f);
      Color col = Mathf::Lerp(bottom, top, fy);
      col.r = Mathf::Clamp01(col.r + 0.2f * fx);
      c.push_back(col);
    }
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x) {
      const auto i = static_cast<std::uint32_t>(y * (cells + 1) + x), up = i + static_cast<std::uint32_t>(cells + 1);
      t.insert(t.end(), {i, i + 1, up + 1, i, up + 1, up});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace sw::test
