#pragma once
// Integer pixel rectangle, origin bottom-left like every screen coordinate in the engine.

namespace sw {

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int XMax() const { return x + width; }
  constexpr int YMax() const { return y + height; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const RectInt&) const = default;

  /// The overlap of two rectangles; empty (at the origin) when they do not meet.
  static constexpr RectInt Intersect(const RectInt& a, const RectInt& b) {
    int x0 = a.x > b.x ? a.x : b.x;
    int y0 = a.y > b.y ? a.y : b.y;
    int x1 = a.XMax() < b.XMax() ? a.XMax() : b.XMax();
    int y1 = a.YMax() < b.YMax() ? a.YMax() : b.YMax();
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace sw
