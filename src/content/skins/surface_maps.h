#pragma once
// Tileable surfaces drawn by code: a colour and a height per texel become an albedo texture and a
// matching normal map, so thread, wood grain, brushed metal and bristles all share one path.
#include "platform/core/math.h"
#include "platform/render/image.h"

#include <functional>

namespace sw {

struct SurfaceSample {
  Color color = Color::White();
  /// Relief in [0, 1]; only its slopes matter.
  float height = 0.5f;
};

struct SurfaceMaps {
  Image albedo;
  Image normal;
};

/// Samples f at every texel centre (u, v in [0, 1)) of a width × height tile; the normal map is
/// the height's slope (wrapping at the edges, so the tile repeats seamlessly) times bumpiness.
SurfaceMaps PaintSurface(int width, int height, const std::function<SurfaceSample(float u, float v)>& f,
                         float bumpiness);

namespace Noise {
/// A fixed pseudo-random value in [0, 1) for an integer lattice point.
float Hash(int x, int y, int seed);
/// Smooth value noise in [0, 1) with `period` cells across [0, 1), repeating in u and v.
float Tileable(float u, float v, int period, int seed);
}  // namespace Noise

}  // namespace sw
