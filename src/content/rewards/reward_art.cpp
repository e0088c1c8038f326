/*
 * Paints the chest room's pictures in code; each function fills a new Image and returns it, with
 * no state kept between calls. Layered pictures start transparent and are painted back to front
 * through a Raster, so the order of the Draw calls decides what covers what, and y grows upward.
 * Gold gives the chest's metal its dark rim, and FadeFromCentre turns drawn or flat colour into
 * light that dies away from the middle.
 */
#include "content/rewards/reward_art.h"

#include "content/art/art.h"
#include "content/art/palette.h"
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

namespace sw::RewardArt {

namespace {

using Shape = Raster::Shape;
using Fill = Raster::Fill;

constexpr Color WOOD_TOP = Color::Hex(0xD2844A);
constexpr Color WOOD_BOTTOM = Color::Hex(0x94502A);
constexpr Color WOOD_EDGE = Color::Hex(0x5B2C1A);
constexpr Color GOLD_EDGE = Color::Hex(0xA8600C);

// The dark shape, grown by 3 pixels, goes down first, so the gradient drawn over it leaves just a
// thin rim in view.
void Gold(Raster& r, const Shape& s) {
  r.Draw(s.Offset(3), GOLD_EDGE);
  r.Draw(s, Fill::Vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK));
}

// Multiplies every pixel's alpha by a fall-off from the centre.
template <class F>
void FadeFromCentre(Image& img, F falloff) {
  const float cx = img.width * 0.5f, cy = img.height * 0.5f, radius = std::min(cx, cy);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.GetPixel(x, y);
      // Measured from pixel centres, with d = 1 at half the shorter side. In a 64-pixel square the
      // edge pixels of the middle rows get about 31.5 / 32 = 0.98, and the corners clamp to 1,
      // where both fall-offs used here reach 0.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      c.a *= falloff(std::clamp(d, 0.0f, 1.0f));
      img.SetPixel(x, y, c);
    }
}

}  // namespace

Image ChestBody() {
  Image img(BODY_WIDTH, BODY_HEIGHT, Color::Hex(0x94502A, 0));
  Raster r(img);
  const Shape body = Shape::RoundedRect({14, 16}, {BODY_WIDTH - 14.0f, BODY_HEIGHT - 6.0f}, 26);
  r.DrawShadow(body, {Palette::SHADOW, {0, -6}, 10});
  r.Draw(body.Offset(5), WOOD_EDGE);
  r.Draw(body, Fill::Vertical(WOOD_TOP, WOOD_BOTTOM));
  // Planks: two grooves and a lighter top edge on each board.
  for (float y : {78.0f, 130.0f}) {
    r.Draw(Shape::Capsule({24, y}, {BODY_WIDTH - 24.0f, y}, 3.5f).Intersect(body), Color::Hex(0x5B2C1A, 0.55f));
    r.Draw(Shape::Capsule({24, y + 6}, {BODY_WIDTH - 24.0f, y + 6}, 2).Intersect(body), Color(1, 1, 1, 0.16f));
  }
  // Gold straps and the rim.
  for (float x : {58.0f, BODY_WIDTH - 58.0f})
    Gold(r, Shape::RoundedRect({x - 17, 16}, {x + 17, BODY_HEIGHT - 6.0f}, 6));
  // Drawn after the straps, so the rim covers their upper ends.
  Gold(r, Shape::RoundedRect({14, BODY_HEIGHT - 30.0f}, {BODY_WIDTH - 14.0f, BODY_HEIGHT - 6.0f}, 8));
  for (float x : {58.0f, BODY_WIDTH - 58.0f})
    for (float y : {40.0f, 108.0f}) r.Draw(Shape::Circle({x, y}, 5), Color::Hex(0xFFF2C4));
  r.BleedColors();
  return img;
}

Image ChestLid() {
  Image img(LID_WIDTH, LID_HEIGHT, Color::Hex(0xA45A2C, 0));
  Raster r(img);
  const float l = 12, rt = LID_WIDTH - 12.0f, b = 10, t = LID_HEIGHT - 10.0f;
  // The box is 140 high, so a radius of 70 rounds its sides completely. The union with a 60-pixel
  // strip squares off the lower corners and leaves the top domed.
  const Shape dome = Shape::RoundedRect({l, b}, {rt, t}, 70).Union(Shape::RoundedRect({l, b}, {rt, b + 60}, 14));
  r.DrawShadow(dome, {Palette::SHADOW, {0, -5}, 8});
  r.Draw(dome.Offset(5), WOOD_EDGE);
  r.Draw(dome, Fill::Vertical(Color::Hex(0xE3955A), Color::Hex(0xA45A2C)));
  // The dome's sheen.
  r.Draw(Shape::Capsule({l + 60, t - 28}, {rt - 60, t - 28}, 9).Intersect(dome), Color(1, 1, 1, 0.22f));
  for (float x : {68.0f, LID_WIDTH - 68.0f}) Gold(r, Shape::RoundedRect({x - 17, b}, {x + 17, t}, 8).Intersect(dome));
  Gold(r, Shape::RoundedRect({l, b}, {rt, b + 28}, 9));
  // The lock's plate hangs from the lid's lip.
  const Shape plate = Shape::RoundedRect({LID_WIDTH / 2.0f - 34, 0}, {LID_WIDTH / 2.0f + 34, 62}, 14);
  Gold(r, plate);
  r.Draw(Shape::Circle({LID_WIDTH / 2.0f, 36}, 10), Color::Hex(0x5B2C1A));
  r.Draw(Shape::RoundedRect({LID_WIDTH / 2.0f - 4, 12}, {LID_WIDTH / 2.0f + 4, 34}, 3), Color::Hex(0x5B2C1A));
  r.BleedColors();
  return img;
}

Image ChestInside() {
  Image img(INSIDE_WIDTH, INSIDE_HEIGHT, Color::Hex(0x3B2A55, 0));
  Raster r(img);
  const Shape hollow = Shape::RoundedRect({6, 6}, {INSIDE_WIDTH - 6.0f, INSIDE_HEIGHT - 6.0f}, 24);
  r.Draw(hollow, Fill::Vertical(Color::Hex(0x2A1A14), Color::Hex(0x6B3A1E)));
  // Gold light spilling out of it.
  r.DrawShadow(Shape::Capsule({60, INSIDE_HEIGHT - 30.0f}, {INSIDE_WIDTH - 60.0f, INSIDE_HEIGHT - 30.0f}, 12),
               {Color::Hex(0xFFE48A, 0.9f), {0, 0}, 26});
  r.Draw(Shape::Capsule({70, INSIDE_HEIGHT - 30.0f}, {INSIDE_WIDTH - 70.0f, INSIDE_HEIGHT - 30.0f}, 8),
         Color::Hex(0xFFF6D0));
  r.BleedColors();
  return img;
}

Image Rays(int size) {
  Image img(size, size, Color::Hex(0xFFE48A, 0));
  Raster r(img);
  const Vector2 c(size * 0.5f);
  // Longer than the half diagonal (0.707 of the size), so the flat ends of the rays fall outside
  // the picture and only the fade ends them.
  const float reach = size * 0.75f;
  constexpr int COUNT = 12;
  for (int i = 0; i < COUNT; ++i) {
    // Rays sit 30 degrees apart and each is 0.24 radians wide, nearly 14 degrees, which leaves
    // gaps of about 16.
    const float a0 = (static_cast<float>(i) / COUNT) * 6.2831853f, half = 0.12f;
    const Vector2 p1 = c + Vector2(std::cos(a0 - half), std::sin(a0 - half)) * reach;
    const Vector2 p2 = c + Vector2(std::cos(a0 + half), std::sin(a0 + half)) * reach;
    r.Draw(Shape::Polygon({c, p1, p2}), Color::Hex(0xFFE48A, 0.85f));
  }
  FadeFromCentre(img, [](float d) { return (1 - d) * (1 - d); });
  return img;
}

// Starts opaque because the fade only multiplies alpha: a clear start would stay clear. Halfway
// out, 0.5 to the power 2.2 leaves about 0.22.
Image Glow(int size) {
  Image img(size, size, Color(1, 0.95f, 0.75f, 1));
  FadeFromCentre(img, [](float d) { return std::pow(1 - d, 2.2f); });
  return img;
}

Image Sparkle(int size) {
  Image img(size, size, Color(1, 1, 1, 0));
  Raster r(img);
  const Vector2 c(size * 0.5f);
  const float R = size * 0.46f, w = size * 0.09f;
  r.Draw(Shape::Polygon({c + Vector2(0, R), c + Vector2(w, w), c + Vector2(R, 0), c + Vector2(w, -w),
                         c + Vector2(0, -R), c + Vector2(-w, -w), c + Vector2(-R, 0), c + Vector2(-w, w)}),
         Color::Hex(0xFFF6D0));
  r.Draw(Shape::Circle(c, size * 0.1f), Color::White());
  return img;
}

Image RoomBackground(int width, int height) {
  Image img(width, height);
  Raster r(img);
  r.FillVerticalGradient(Color::Hex(0x2E2048), Color::Hex(0x8A3F66));
  return img;
}

// The clear pixels are white too, so the picture is white in every texel and SmoothTexture can
// keep its alpha alone. Tint it through the image that shows it.
Image Pill(int width, int height) {
  Image img(width, height, Color(1, 1, 1, 0));
  Raster r(img);
  r.Draw(Shape::RoundedRect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, height * 0.5f),
         Color::White());
  return img;
}

// Alpha is scaled, not set, so the icon's soft edges survive: an opaque pixel becomes 0.22, a
// half-covered one 0.11, and a clear one stays clear.
Image KeySlot(int size) {
  Image key = Art::Icon(IconId::Key, size);
  for (int y = 0; y < key.height; ++y)
    for (int x = 0; x < key.width; ++x) {
      Color c = key.GetPixel(x, y);
      c.a *= 0.22f;
      key.SetPixel(x, y, c);
    }
  return key;
}

}  // namespace sw::RewardArt
