#pragma once
// Anti-aliased vector drawing on an Image for the game's own sprites and icons. Every shape is a
// signed distance function in pixels (negative inside), so edges get exact one-pixel coverage ramps
// at any size and shapes combine with min/max without seams.
#include "platform/core/math.h"
#include "platform/render/image.h"

#include <functional>
#include <vector>

namespace sw {

class Raster {
 public:
  /// A signed distance field in image pixels (origin bottom-left, y up, pixel centres at +0.5) and
  /// the box outside which it is known to be positive.
  struct Shape {
    std::function<float(Vector2)> distance;
    Vector2 min{0}, max{0};

    bool Empty() const { return !distance || max.x <= min.x || max.y <= min.y; }
    float Distance(Vector2 p) const { return distance ? distance(p) : INFINITY; }

    /// Axis-aligned box between two opposite corners with rounded corners; the radius is clamped
    /// to half the shorter side.
    static Shape RoundedRect(Vector2 a, Vector2 b, float radius);
    static Shape Circle(Vector2 center, float radius);
    /// Annulus between the two radii.
    static Shape Ring(Vector2 center, float innerRadius, float outerRadius);
    /// Thick segment with round caps; radius is half the stroke width.
    static Shape Capsule(Vector2 a, Vector2 b, float radius);
    /// Round-jointed chain of capsules through the points.
    static Shape Polyline(const std::vector<Vector2>& points, float radius);
    /// Any simple polygon, either winding. A corner radius rounds the convex corners and keeps the
    /// outline where it is (the polygon is shrunk first, then grown back).
    static Shape Polygon(std::vector<Vector2> points, float cornerRadius = 0);
    /// Stroke along a circle from startDegrees, counter-clockwise by sweepDegrees (negative: clockwise),
    /// with round caps. thickness is the full stroke width.
    static Shape Arc(Vector2 center, float radius, float thickness, float startDegrees, float sweepDegrees);

    Shape Union(const Shape& other) const;
    /// Union with a fillet of about k pixels where the shapes meet.
    Shape SmoothUnion(const Shape& other, float k) const;
    Shape Subtract(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    /// Grows (positive) or shrinks the outline by d pixels; growing rounds every corner.
    Shape Offset(float d) const;
    /// Keeps only the outline band of the given width, centred on the edge.
    Shape Outline(float width) const;
    Shape Translated(Vector2 delta) const;
    /// Rotated counter-clockwise about the pivot.
    Shape Rotated(float degrees, Vector2 pivot) const;
  };

  /// Solid colour, or a vertical gradient spanning the shape's box (top colour at max.y).
  struct Fill {
    Color top = Color::White();
    Color bottom = Color::White();
    Fill() = default;
    // Implicit on purpose: a plain colour is by far the most common fill.
    Fill(const Color& c) : top(c), bottom(c) {}
    static Fill Vertical(const Color& top, const Color& bottom) {
      Fill f;
      f.top = top;
      f.bottom = bottom;
      return f;
    }
  };

  /// A blurred copy of the shape under it.
  struct Shadow {
    Color color{0, 0, 0, 0.25f};
    Vector2 offset{0, -4};
    /// Radius of the blur in pixels (about two standard deviations); it reaches about 1.5 times as far.
    float blur = 8;
  };

  enum class Blend {
    Over,   // straight-alpha source over destination
    Erase,  // removes coverage: cut-outs in icons
  };

  explicit Raster(Image& target) : target_(target) {}

  void Draw(const Shape& shape, const Fill& fill, Blend blend = Blend::Over);
  void Erase(const Shape& shape) { Draw(shape, Color::White(), Blend::Erase); }
  /// Draws only the blurred offset copy; draw the shape itself afterwards.
  void DrawShadow(const Shape& shape, const Shadow& shadow);
  void DrawWithShadow(const Shape& shape, const Fill& fill, const Shadow& shadow) {
    DrawShadow(shape, shadow);
    Draw(shape, fill);
  }
  /// Replaces every pixel with a top-to-bottom gradient.
  void FillVerticalGradient(const Color& top, const Color& bottom);
  /// Composites src over the target with its bottom-left corner at (x, y).
  void Blit(const Image& src, int x, int y);
  /// Gives fully transparent pixels the colour of their visible neighbours, so bilinear sampling
  /// of a straight-alpha texture does not pull dark fringes in from the empty background.
  void BleedColors(int passes = 3);

  /// How many pixels beyond the offset shape the shadow's blur can reach.
  static int ShadowReach(const Shadow& shadow);
  /// Straight-alpha "over" of one colour onto another.
  static Color Over(const Color& src, const Color& dst);

 private:
  Image& target_;
};

}  // namespace sw
