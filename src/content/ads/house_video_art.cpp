/*
 * Computes the house video's pictures, each returned as a new Image. Backdrop, sunburst and glow
 * work out every pixel from the position of its centre, hence the added 0.5; ring, sparkle and
 * pill are drawn by Raster as white shapes that a tint can colour.
 */
#include "content/ads/house_video_art.h"

#include "content/art/palette.h"
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

namespace sw::HouseVideoArt {

namespace {
constexpr float TAU = 6.28318530718f;
// Smoothstep: 0 up to e0, 1 from e1 on, level at both ends so that blends show no crease. Equal
// edges would divide by zero.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

Image Backdrop(int width, int height) {
  Image img(width, height);
  const Color top = Color::Hex(0x3B2A55), middle = Color::Hex(0x8C3F6E), bottom = Color::Hex(0xE8677A);
  for (int y = 0; y < height; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);  // 0 bottom, 1 top
    // Both halves reach the middle colour at v = 0.5, so they join without a seam.
    Color c = v > 0.5f ? Palette::Mix(middle, top, Smooth(0.5f, 1.0f, v))
                       : Palette::Mix(bottom, middle, Smooth(0.0f, 0.5f, v));
    for (int x = 0; x < width; ++x) img.SetPixel(x, y, c);
  }
  return img;
}

Image Sunburst(int size, int rays) {
  Image img(size, size);
  const float c = 0.5f * static_cast<float>(size);
  const Color cream = Palette::BACKGROUND_TOP;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      float r = std::sqrt(dx * dx + dy * dy) / c;
      if (r >= 1.0f) continue;
      // The angle counted in rays, so whole numbers lie on a ray's axis. With 14 rays, 90 degrees
      // gives 3.5, half a ray from the nearest whole number, and wedge becomes 1.
      float a = std::atan2(dy, dx) / TAU * static_cast<float>(rays);
      float wedge = std::abs(a - std::round(a)) * 2.0f;  // 0 on a ray's axis, 1 between rays
      // Rays are a little narrower than the gaps, with soft edges a pixel or two wide at any size.
      float edge = 0.02f + 1.5f / (r * c * TAU / static_cast<float>(rays) + 1.0f);
      float ray = 1.0f - Smooth(0.42f - edge, 0.42f + edge, wedge);
      // The second factor ramps up over the first 12% of the radius, hiding the point where the
      // rays run into one another.
      float fade = (1.0f - Smooth(0.25f, 1.0f, r)) * Smooth(0.0f, 0.12f, r);
      img.SetPixel(x, y, Color(cream.r, cream.g, cream.b, ray * fade));
    }
  return img;
}

Image Glow(int size) {
  Image img(size, size);
  const float c = 0.5f * static_cast<float>(size);
  const Color cream = Palette::BACKGROUND_TOP;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / c);
      // Falls to zero with no slope at the rim, so the glow has no visible outline; half-way out
      // it is 0.5625.
      float a = (1 - r * r) * (1 - r * r);
      img.SetPixel(x, y, Color(cream.r, cream.g, cream.b, a));
    }
  return img;
}

Image CountdownRing(int size, float thicknessRatio) {
  Image img(size, size);
  Raster raster(img);
  const float c = 0.5f * static_cast<float>(size);
  const float outer = c - 2.0f;
  raster.Draw(Raster::Shape::Ring({c, c}, outer * (1.0f - thicknessRatio), outer), Color::White());
  raster.BleedColors();
  return img;
}

Image Sparkle(int size) {
  Image img(size, size);
  Raster raster(img);
  const float c = 0.5f * static_cast<float>(size);
  const float arm = c - 2.0f, waist = c * 0.16f;
  std::vector<Vector2> points;
  for (int i = 0; i < 8; ++i) {
    float angle = static_cast<float>(i) * TAU / 8.0f + TAU / 4.0f;
    // Even points are tips and odd ones the notches between; the quarter turn in the angle puts
    // the first tip at the top.
    float r = i % 2 == 0 ? arm : waist;
    points.push_back({c + std::cos(angle) * r, c + std::sin(angle) * r});
  }
  raster.Draw(Raster::Shape::Polygon(points, 1.0f), Color::White());
  raster.BleedColors();
  return img;
}

Image Pill(int width, int height) {
  Image img(width, height);
  Raster raster(img);
  raster.Draw(Raster::Shape::RoundedRect({0.5f, 0.5f}, {width - 0.5f, height - 0.5f}, 0.5f * height), Color::White());
  raster.BleedColors();
  return img;
}

}  // namespace sw::HouseVideoArt
