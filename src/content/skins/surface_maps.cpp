/*
 * Turns a function giving colour and height into an albedo image and a normal map, and supplies
 * repeatable noise for such functions. PaintSurface works in two passes, because a slope needs
 * neighbouring heights that must be sampled first. Hash gives fixed lattice values, and Tileable
 * blends four of them. No state is kept between calls.
 */
#include "content/skins/surface_maps.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace sw {

SurfaceMaps PaintSurface(int width, int height, const std::function<SurfaceSample(float, float)>& f, float bumpiness) {
  SurfaceMaps maps{Image(width, height), Image(width, height)};
  std::vector<float> h(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      SurfaceSample s = f(u, v);
      maps.albedo.SetPixel(x, y, s.color);
      h[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = s.height;
    }
  // Wraps one step past either edge: with width 128, x = -1 reads column 127 and x = 128 reads
  // column 0.
  auto at = [&](int x, int y) {
    x = (x + width) % width;
    y = (y + height) % height;
    return h[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Slopes per texel, so a surface keeps its look at any texture size.
      const float du = (at(x + 1, y) - at(x - 1, y)) * 0.5f * bumpiness;
      const float dv = (at(x, y + 1) - at(x, y - 1)) * 0.5f * bumpiness;
      const Vector3 n = glm::normalize(Vector3(-du, -dv, 1.0f));
      maps.normal.SetPixel(x, y, Color(0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.5f + 0.5f * n.z, 1));
    }
  return maps;
}

namespace Noise {

float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the largest result stays just below 1 instead of rounding up
  // to it.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

float Tileable(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The second modulo brings negative cells into range: with period 24, -1 becomes 23. Cell 24
  // becomes 0, so opposite edges share values.
  auto cell = [&](int cx, int cy) {
    return Hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
  };
  // These weights flatten out at 0 and 1, so no crease shows where cells meet.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
  const float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

}  // namespace Noise

}  // namespace sw
