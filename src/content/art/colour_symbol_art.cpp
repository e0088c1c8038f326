#include "content/art/colour_symbol_art.h"

#include "content/primitives.h"
#include "platform/render/material.h"
#include "platform/render/raster.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"

#include <array>
#include <cmath>
#include <vector>

namespace sw {

namespace {

using Shape = Raster::Shape;

// Glyphs are designed on a 100 x 100 grid (y up), like the icons, so they share one weight.
struct Grid {
  float s;
  Vector2 origin{0};
  Vector2 P(float x, float y) const { return origin + Vector2(x, y) * s; }
  float U(float v) const { return v * s; }
};

std::vector<Vector2> StarPoints(const Grid& g, Vector2 c, float outer, float inner) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
    pts.push_back(g.P(c.x + r * std::cos(a), c.y + r * std::sin(a)));
  }
  return pts;
}

// Each symbol fills about the same area, so none looks heavier than the others at a glance.
Shape GlyphShape(ColourSymbol symbol, const Grid& g) {
  switch (symbol) {
    case ColourSymbol::Circle: return Shape::Circle(g.P(50, 50), g.U(40));
    case ColourSymbol::Triangle: return Shape::Polygon({g.P(50, 94), g.P(6, 16), g.P(94, 16)}, g.U(7));
    case ColourSymbol::Star: return Shape::Polygon(StarPoints(g, {50, 46}, 50, 22), g.U(3));
    case ColourSymbol::Square: return Shape::RoundedRect(g.P(14, 14), g.P(86, 86), g.U(8));
    case ColourSymbol::Diamond: return Shape::Polygon({g.P(50, 98), g.P(90, 50), g.P(50, 2), g.P(10, 50)}, g.U(6));
    case ColourSymbol::Cross:
      return Shape::RoundedRect(g.P(36, 6), g.P(64, 94), g.U(5))
          .Union(Shape::RoundedRect(g.P(6, 36), g.P(94, 64), g.U(5)));
    case ColourSymbol::Hourglass:
      return Shape::Polygon({g.P(12, 92), g.P(88, 92), g.P(57, 50), g.P(88, 8), g.P(12, 8), g.P(43, 50)}, g.U(5));
    case ColourSymbol::Heart: {
      // Two lobes and a point below, blended so the outline has no notch where they meet.
      const Shape lobes = Shape::Circle(g.P(30, 64), g.U(23)).Union(Shape::Circle(g.P(70, 64), g.U(23)));
      const Shape point = Shape::Polygon({g.P(9.5f, 55), g.P(50, 8), g.P(90.5f, 55), g.P(50, 66)}, g.U(4));
      return lobes.SmoothUnion(point, g.U(4));
    }
    case ColourSymbol::Ring: return Shape::Ring(g.P(50, 50), g.U(24), g.U(43));
    case ColourSymbol::Bars:
      return Shape::RoundedRect(g.P(8, 58), g.P(92, 84), g.U(9))
          .Union(Shape::RoundedRect(g.P(8, 16), g.P(92, 42), g.U(9)));
    case ColourSymbol::Count: break;
  }
  return {};
}

// A hollow glyph keeps this much of its outline (grid units); the thin symbols keep less, so
// their hollow form still shows a gap.
constexpr float HOLLOW_STROKE = 9.0f;
constexpr float THIN_HOLLOW_STROKE = 5.5f;

Shape MarkShape(const ColourMark& mark, const Grid& g) {
  const Shape solid = GlyphShape(mark.symbol, g);
  if (mark.shade == ColourShade::Solid) return solid;
  const bool thin = mark.symbol == ColourSymbol::Ring || mark.symbol == ColourSymbol::Bars;
  return solid.Subtract(solid.Offset(-g.U(thin ? THIN_HOLLOW_STROKE : HOLLOW_STROKE)));
}

// The glyph keeps a 6% margin on every side.
constexpr float MARGIN = 0.06f;

std::shared_ptr<Sprite> MakeSprite(Image image) {
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  sprite->texture = SmoothTexture(std::move(image));
  return sprite;
}

// Large enough for the biggest button at the tallest screen, and mipmapped down for small ones.
constexpr int SPRITE_SIZE = 128;

}  // namespace

Image ColourSymbolArt::Glyph(const ColourMark& mark, int size) {
  size = std::max(size, 8);
  Image img(size, size, Color(1, 1, 1, 0));
  Raster r(img);
  const Grid g{static_cast<float>(size) * (1.0f - 2 * MARGIN) / 100.0f, Vector2(static_cast<float>(size) * MARGIN)};
  r.Draw(MarkShape(mark, g), Color::White());
  return img;
}

Image ColourSymbolArt::SettingIcon(int size) {
  size = std::max(size, 8);
  Image img(size, size, Color(1, 1, 1, 0));
  Raster r(img);
  // Three small glyphs, each on a third of the grid: a circle and a triangle above, a square below.
  const float s = static_cast<float>(size) / 100.0f;
  const float third = 0.46f * s;
  r.Draw(GlyphShape(ColourSymbol::Circle, Grid{third, Vector2(2, 52) * s}), Color::White());
  r.Draw(GlyphShape(ColourSymbol::Triangle, Grid{third, Vector2(52, 52) * s}), Color::White());
  r.Draw(GlyphShape(ColourSymbol::Square, Grid{third, Vector2(27, 2) * s}), Color::White());
  return img;
}

std::shared_ptr<Sprite> ColourSymbolArt::GlyphSprite(const ColourMark& mark) {
  static std::array<std::shared_ptr<Sprite>, COLOUR_MARK_COUNT> cache;
  const int i = ColourMarkIndex(mark);
  if (i < 0 || i >= COLOUR_MARK_COUNT || static_cast<int>(mark.shade) >= COLOUR_SHADE_COUNT) return nullptr;
  auto& slot = cache[static_cast<std::size_t>(i)];
  if (!slot) slot = MakeSprite(Glyph(mark, SPRITE_SIZE));
  return slot;
}

std::shared_ptr<Sprite> ColourSymbolArt::SettingIconSprite() {
  static std::shared_ptr<Sprite> sprite = MakeSprite(SettingIcon(192));
  return sprite;
}

std::shared_ptr<Material> ColourSymbolArt::GlyphMaterial(const ColourMark& mark) {
  static std::array<std::shared_ptr<Material>, COLOUR_MARK_COUNT> cache;
  std::shared_ptr<Sprite> sprite = GlyphSprite(mark);
  if (!sprite) return nullptr;
  auto& slot = cache[static_cast<std::size_t>(ColourMarkIndex(mark))];
  if (!slot) {
    slot = std::make_shared<Material>("Unlit");
    slot->SetBlendMode(BlendMode::AlphaBlend);
    slot->SetCullMode(CullMode::Off);
    slot->SetTexture("_MainTex", sprite->texture);
    slot->SetColor("_Color", Color::White());
  }
  return slot;
}

}  // namespace sw
