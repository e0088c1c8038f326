/*
 * Draws every sprite into an Image through Raster. For icons, a shape function lays out one glyph
 * on a 100-unit grid, a Grid turns those units into pixels, and a shift by the margin moves the
 * result into the image. The plain icon fills the combined shape in white, while the coloured
 * versions paint several layers from the same shape functions, back to front. Buttons and panels
 * work directly in pixels and end by measuring the slice borders that must hold their corners and
 * shadow. Nothing is kept between calls, so each image depends only on its arguments and the
 * palette.
 */
#include "content/art/art.h"

#include "content/art/palette.h"
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw {

namespace {

using Shape = Raster::Shape;

// Icons are designed on a 100 x 100 grid (y up) and scaled to the requested size, so every icon
// shares one stroke weight and one margin.
constexpr float STROKE = 12.0f;  // grid units; round caps make the ends half of it
// Capsules and polylines take a radius where arcs take a full width, so a capsule of HALF matches
// an arc of STROKE.
constexpr float HALF = STROKE * 0.5f;

// Converts grid units to pixels, with s as pixels per unit. P is for positions and U for lengths;
// only P honours mirror, since a length has no left or right. At s = 0.84, P(50, 50) is (42, 42),
// or (42, 42) again when mirrored, but P(8, 37) moves from x 6.72 to 77.28.
struct Grid {
  float s;
  bool mirror = false;  // left-right flip, for the pairs that point both ways
  Vector2 P(float x, float y) const { return {(mirror ? 100.0f - x : x) * s, y * s}; }
  float U(float v) const { return v * s; }
};

// Angles run counterclockwise from the right, so 90 degrees is straight up.
Vector2 Polar(Vector2 c, float radius, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  return c + Vector2(std::cos(a), std::sin(a)) * radius;
}

// Folding starts from a default Shape, so an empty list returns just that.
Shape UnionAll(const std::vector<Shape>& shapes) {
  Shape out;
  for (const Shape& s : shapes) out = out.Union(s);
  return out;
}

// Ten corners, 36 degrees apart from straight up, alternate between the outer and the inner
// radius. Even indices must stay the outer ones, or the star turns upside down.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float innerRatio) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) pts.push_back(Polar(c, i % 2 == 0 ? outer : outer * innerRatio, 90.0f + i * 36.0f));
  return pts;
}

// The centre sits below 50 because a five-pointed star reaches further up than down: the tip is at
// 47 + 47 = 94 and the feet are at about 47 - 47 * 0.81 = 9.
Shape StarShape(const Grid& g) { return Shape::Polygon(StarPoints(g.P(50, 47), g.U(47), 0.5f), g.U(6)); }

Shape CoinShape(const Grid& g) { return Shape::Circle(g.P(50, 50), g.U(42)); }

// Eight teeth are turned into place one by one, merged, then blended into the disc. Tooth roots
// start at radius 26, well inside the disc's 34, so no seam opens between them. The hole is cut
// last so that nothing fills it again.
Shape GearShape(const Grid& g) {
  Vector2 c = g.P(50, 50);
  Shape teeth;
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees puts a gap, not a tooth, at the top, bottom and sides.
    float a = i * 45.0f + 22.5f;
    // A trapezoid tooth, wider at its root, in the tooth's own frame pointing along +x.
    std::vector<Vector2> local = {{26, -11}, {46, -8}, {46, 8}, {26, 11}};
    std::vector<Vector2> pts;
    for (Vector2 p : local) {
      float r = a * Mathf::Deg2Rad;
      Vector2 q(p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r));
      pts.push_back(c + q * g.s);
    }
    teeth = teeth.Union(Shape::Polygon(pts, g.U(4.5f)));
  }
  return Shape::Circle(c, g.U(34)).SmoothUnion(teeth, g.U(4)).Subtract(Shape::Circle(c, g.U(13)));
}

// The door starts at y 2, below the body's bottom edge at 10, so the cut runs out through the
// floor instead of leaving a sill. It is subtracted after the unions, so it goes through whatever
// part of the house it meets.
Shape HomeShape(const Grid& g) {
  Shape roof = Shape::Polygon({g.P(6, 50), g.P(50, 90), g.P(94, 50)}, g.U(6));
  Shape body = Shape::RoundedRect(g.P(18, 10), g.P(82, 60), g.U(9));
  Shape chimney = Shape::RoundedRect(g.P(66, 60), g.P(78, 84), g.U(3));
  Shape door = Shape::RoundedRect(g.P(40, 2), g.P(60, 38), g.U(9));
  return roof.Union(body).Union(chimney).Subtract(door);
}

// The arc starts at 78 degrees and sweeps 290 counterclockwise, ending at 368, which is 8 degrees.
// That leaves a 70 degree opening at the upper right, and the arrowhead at the start points
// clockwise into it.
Shape RestartShape(const Grid& g) {
  Vector2 c = g.P(50, 48);
  float r = g.U(31);
  float start = 78.0f;  // the arrow's tip end, just right of the top
  Shape arc = Shape::Arc(c, r, g.U(STROKE + 1), start, 290.0f);
  Vector2 at = Polar(c, r, start);
  float a = start * Mathf::Deg2Rad;
  // At 78 degrees this is about (0.98, -0.21): right and slightly down. The head's tip lies 20
  // units along it and the base 6 units behind, overlapping the arc's end so that they join.
  Vector2 along(std::sin(a), -std::cos(a));  // clockwise tangent: the way the arrow runs
  Vector2 out(std::cos(a), std::sin(a));
  Shape head = Shape::Polygon(
      {at + along * g.U(20), at - along * g.U(6) + out * g.U(20), at - along * g.U(6) - out * g.U(20)}, g.U(4));
  return arc.Union(head);
}

// The face is cut out of the bag, so whatever lies behind the icon shows through it. The smile
// sweeps from 205 to 335 degrees, centred on straight down at 270, and the handle's ends at y 64
// are buried in the bag, whose top is at 66.
Shape ShopShape(const Grid& g) {
  Shape body = Shape::Polygon({g.P(14, 8), g.P(86, 8), g.P(80, 66), g.P(20, 66)}, g.U(10));
  Shape handle = Shape::Arc(g.P(50, 64), g.U(17), g.U(9), 0.0f, 180.0f);
  Shape smile = Shape::Arc(g.P(50, 46), g.U(14), g.U(8), 205.0f, 130.0f);
  Shape eyes = Shape::Circle(g.P(36, 49), g.U(4.5f)).Union(Shape::Circle(g.P(64, 49), g.U(4.5f)));
  return body.Union(handle).Subtract(smile).Subtract(eyes);
}

// The window must be cut out before the picture goes in, or the cut would remove the hills and sun
// as well.
Shape GalleryShape(const Grid& g) {
  Shape outer = Shape::RoundedRect(g.P(6, 14), g.P(94, 86), g.U(13));
  Shape inner = Shape::RoundedRect(g.P(18, 26), g.P(82, 74), g.U(4));
  // The hills are drawn down to y 16, below the window's bottom at 26, and then clipped to the
  // window, so they meet the frame without a gap.
  Shape hills =
      Shape::Polygon({g.P(8, 16), g.P(40, 58), g.P(54, 42), g.P(64, 50), g.P(92, 16)}, g.U(4)).Intersect(inner);
  Shape sun = Shape::Circle(g.P(67, 63), g.U(6));
  return outer.Subtract(inner).Union(hills).Union(sun);
}

Shape CloseShape(const Grid& g) {
  return Shape::Capsule(g.P(24, 24), g.P(76, 76), g.U(HALF + 1))
      .Union(Shape::Capsule(g.P(24, 76), g.P(76, 24), g.U(HALF + 1)));
}

Shape CheckShape(const Grid& g) { return Shape::Polyline({g.P(17, 52), g.P(39, 29), g.P(83, 73)}, g.U(HALF + 1.5f)); }

// The hint hand in parts, so the colour version can draw the grooves as lines instead of gaps.
struct HandParts {
  Shape hand, grooves, cuff;
};

HandParts HandShapes(const Grid& g) {
  // The finger and thumb start inside the palm, and the blended unions below round off the joints.
  Shape index = Shape::Capsule(g.P(40, 50), g.P(40, 88), g.U(9.5f));
  Shape palm = Shape::RoundedRect(g.P(30, 12), g.P(80, 56), g.U(15));
  // Knuckles of the curled fingers step down towards the little finger.
  Shape knuckles = UnionAll({Shape::Circle(g.P(57, 56), g.U(8.5f)), Shape::Circle(g.P(70.5f, 52.5f), g.U(8)),
                             Shape::Circle(g.P(80, 45), g.U(6))});
  Shape thumb = Shape::Capsule(g.P(34, 30), g.P(22, 45), g.U(8.5f));
  HandParts parts;
  parts.hand = palm.SmoothUnion(index, g.U(3)).SmoothUnion(knuckles, g.U(1.5f)).SmoothUnion(thumb, g.U(3));
  parts.grooves = UnionAll({Shape::Capsule(g.P(49.5f, 50), g.P(49.5f, 62), g.U(1.4f)),
                            Shape::Capsule(g.P(64, 47), g.P(64, 56), g.U(1.4f)),
                            Shape::Capsule(g.P(76.5f, 43), g.P(76.5f, 50), g.U(1.4f))});
  // The cuff ends at y 9 and the palm starts at 12. That 3 unit gap is what separates them in the
  // one-colour glyph.
  parts.cuff = Shape::RoundedRect(g.P(32, 0), g.P(78, 9), g.U(4.5f));
  return parts;
}

// One colour cannot show lines on a hand, so the grooves become cuts here.
Shape HandShape(const Grid& g) {
  HandParts p = HandShapes(g);
  return p.hand.Subtract(p.grooves).Union(p.cuff);
}

// The key lies diagonally, bit to the upper right, like keys on chests and in hands.
constexpr float KEY_ANGLE = 45.0f;

// Repeats the centre, radius, angle and pivot of the hole in KeyShape, so that ColorIcon can clear
// exactly that spot. Change one and the other must follow.
Shape KeyHole(const Grid& g) { return Shape::Circle(g.P(27, 50), g.U(8)).Rotated(KEY_ANGLE, g.P(57, 46)); }

// Built lying flat with the head on the left and the teeth hanging below the shaft, then turned as
// a whole. The shaft starts at x 40, inside the head's rim but clear of the hole, which ends at
// 35.
Shape KeyShape(const Grid& g) {
  Shape head = Shape::Circle(g.P(27, 50), g.U(21)).Subtract(Shape::Circle(g.P(27, 50), g.U(8)));
  Shape shaft = Shape::RoundedRect(g.P(40, 43.5f), g.P(95, 56.5f), g.U(5));
  Shape teeth =
      Shape::RoundedRect(g.P(69, 29), g.P(78, 50), g.U(3)).Union(Shape::RoundedRect(g.P(84, 34), g.P(93, 50), g.U(3)));
  return head.SmoothUnion(shaft, g.U(3)).Union(teeth).Rotated(KEY_ANGLE, g.P(57, 46));
}

// The legs stand at 50 - 19 = 31 and 50 + 19 = 69, right under the arc's ends, so changing the
// arc's radius means moving them too. They stop at y 52, below the body's top at 58, so the body
// hides their ends.
Shape LockShackle(const Grid& g) {
  return Shape::Arc(g.P(50, 64), g.U(19), g.U(STROKE), 0.0f, 180.0f)
      .Union(Shape::Capsule(g.P(31, 52), g.P(31, 64), g.U(HALF)))
      .Union(Shape::Capsule(g.P(69, 52), g.P(69, 64), g.U(HALF)));
}
Shape LockBody(const Grid& g) { return Shape::RoundedRect(g.P(14, 6), g.P(86, 58), g.U(12)); }
Shape LockKeyhole(const Grid& g) {
  return Shape::Circle(g.P(50, 37), g.U(7.5f)).Union(Shape::Capsule(g.P(50, 35), g.P(50, 20), g.U(3.8f)));
}

// Points right; the left arrow is the same shape drawn through a mirrored Grid. The shaft runs on
// to x 60, past the head's back edge at 48, so the two overlap.
Shape ArrowShape(const Grid& g) {
  Shape head = Shape::Polygon({g.P(48, 12), g.P(92, 50), g.P(48, 88)}, g.U(6));
  Shape shaft = Shape::RoundedRect(g.P(8, 37), g.P(60, 63), g.U(8));
  return head.Union(shaft);
}

Shape SpeakerShape(const Grid& g) {
  Shape box = Shape::RoundedRect(g.P(6, 35), g.P(30, 65), g.U(5));
  Shape cone = Shape::Polygon({g.P(22, 35), g.P(50, 12), g.P(50, 88), g.P(22, 65)}, g.U(5));
  return box.SmoothUnion(cone, g.U(2));
}

// Both waves are centred on the horizontal: -42 plus half of 84 is 0, and so is -46 plus half of
// 92. With a width of 9 they cover radii 13.5 to 22.5 and 30.5 to 39.5, leaving a gap of 8.
Shape SoundOnShape(const Grid& g) {
  return SpeakerShape(g)
      .Union(Shape::Arc(g.P(50, 50), g.U(18), g.U(9), -42.0f, 84.0f))
      .Union(Shape::Arc(g.P(50, 50), g.U(35), g.U(9), -46.0f, 92.0f));
}

Shape SoundOffShape(const Grid& g) {
  return SpeakerShape(g)
      .Union(Shape::Capsule(g.P(64, 37), g.P(90, 63), g.U(5.5f)))
      .Union(Shape::Capsule(g.P(64, 63), g.P(90, 37), g.U(5.5f)));
}

// The screen and button are cut from the phone before the zigzags are added at its sides.
Shape VibrationShape(const Grid& g) {
  Shape phone = Shape::RoundedRect(g.P(31, 8), g.P(69, 92), g.U(10))
                    .Subtract(Shape::RoundedRect(g.P(39, 22), g.P(61, 76), g.U(3)));
  Shape button = Shape::Circle(g.P(50, 15), g.U(3));
  phone = phone.Subtract(button);
  // Only the left zigzag is written out. The right one takes 100 - x, so x 11 becomes 89 and the
  // pair stays symmetric when the points are edited.
  std::vector<Vector2> zig = {{20, 28}, {11, 39}, {20, 50}, {11, 61}, {20, 72}};
  std::vector<Vector2> left, right;
  for (Vector2 p : zig) {
    left.push_back(g.P(p.x, p.y));
    right.push_back(g.P(100.0f - p.x, p.y));
  }
  return phone.Union(Shape::Polyline(left, g.U(4.5f))).Union(Shape::Polyline(right, g.U(4.5f)));
}

// The parts of the present are told apart by gaps, since the glyph has a single colour.
Shape GiftShape(const Grid& g) {
  Shape box = Shape::RoundedRect(g.P(14, 6), g.P(86, 54), g.U(7));
  Shape lid = Shape::RoundedRect(g.P(8, 50), g.P(92, 68), g.U(6));
  // The two upright slits leave a ribbon from x 42.5 to 57.5. The level one separates lid from
  // box, which overlap between y 50 and 54 until it cuts them.
  Shape gaps = UnionAll({Shape::RoundedRect(g.P(38.5f, 0), g.P(42.5f, 70), g.U(1)),
                         Shape::RoundedRect(g.P(57.5f, 0), g.P(61.5f, 70), g.U(1)),
                         Shape::RoundedRect(g.P(0, 48.5f), g.P(100, 52), g.U(1))});
  // Two loops leaning out from the knot, each with a small opening.
  Shape bow =
      Shape::Capsule(g.P(46, 72), g.P(30, 84), g.U(9.5f)).Union(Shape::Capsule(g.P(54, 72), g.P(70, 84), g.U(9.5f)));
  bow = bow.Subtract(Shape::Capsule(g.P(40, 77), g.P(32, 82), g.U(3.2f)))
            .Subtract(Shape::Capsule(g.P(60, 77), g.P(68, 82), g.U(3.2f)));
  // Trims the bow flat at y 70, two units above the lid's top at 68. The knot, starting at 66,
  // bridges that gap and ties the bow to the lid.
  bow = bow.Subtract(Shape::RoundedRect(g.P(0, 0), g.P(100, 70), g.U(0)));
  Shape knot = Shape::RoundedRect(g.P(43, 66), g.P(57, 80), g.U(5));
  return box.Union(lid).Subtract(gaps).Union(bow).Union(knot);
}

// Gives the one-colour silhouette in grid space, without the margin; callers shift it. The switch
// has no default, so compilers that warn about unhandled enum values can point at a newly added
// icon.
Shape IconShape(IconId id, const Grid& g) {
  switch (id) {
    case IconId::Play: return Shape::Polygon({g.P(31, 14), g.P(89, 50), g.P(31, 86)}, g.U(10));
    case IconId::Settings: return GearShape(g);
    case IconId::Home: return HomeShape(g);
    case IconId::Restart: return RestartShape(g);
    case IconId::Shop: return ShopShape(g);
    case IconId::Gallery: return GalleryShape(g);
    case IconId::Close: return CloseShape(g);
    case IconId::Check: return CheckShape(g);
    case IconId::Hand: return HandShape(g);
    case IconId::Tap: return Shape::Circle(g.P(50, 50), g.U(14));
    case IconId::Star: return StarShape(g);
    case IconId::Key: return KeyShape(g);
    // Groove and star are holes here, where ColorIcon paints them in different golds instead.
    case IconId::Coin: {
      Shape groove = Shape::Ring(g.P(50, 50), g.U(31), g.U(35));
      Shape star = Shape::Polygon(StarPoints(g.P(50, 49), g.U(19), 0.5f), g.U(2.5f));
      return CoinShape(g).Subtract(groove).Subtract(star);
    }
    case IconId::Lock: return LockBody(g).Union(LockShackle(g)).Subtract(LockKeyhole(g));
    case IconId::ArrowLeft: {
      // Mirrors a copy, because the Grid passed in is const and shared with the caller.
      Grid m = g;
      m.mirror = true;
      return ArrowShape(m);
    }
    case IconId::ArrowRight: return ArrowShape(g);
    case IconId::SoundOn: return SoundOnShape(g);
    case IconId::SoundOff: return SoundOffShape(g);
    case IconId::Vibration: return VibrationShape(g);
    case IconId::Gift: return GiftShape(g);
    case IconId::Count: break;
  }
  return {};
}

// Shapes are designed edge to edge on the grid; the icon keeps an 8% margin on every side.
constexpr float ICON_MARGIN = 0.08f;

// The drawing area is the size less both margins. For 100 pixels that is 84, so one grid unit is
// 0.84 pixels.
Grid IconGrid(int size) {
  Grid g{size * (1.0f - 2 * ICON_MARGIN) / 100.0f};
  return g;
}

// Shifts by the fixed margin and does not measure the shape, so a glyph drawn off-centre on the
// grid stays off-centre. At 100 pixels the grid's middle goes from 42 to 42 + 8 = 50.
Shape Centered(const Shape& s, int size) {
  float m = size * ICON_MARGIN;
  return s.Translated(Vector2(m, m));
}

// The gold family shares one recipe: a darker copy below for depth, a dark rim, a top-lit face and
// a soft gloss, like the buttons.
void DrawGold(Raster& r, const Shape& shape, float unit) {
  // Each layer covers part of the one before, so the order matters. The lowest gold reaches 2.5 +
  // 3.5 = 6 units below the shape, which fits in the margin of about 9.5 units (8 / 0.84).
  r.DrawShadow(shape, {Palette::SHADOW, Vector2(0, -unit * 3), unit * 4});
  r.Draw(shape.Offset(unit * 2.5f).Translated(Vector2(0, -unit * 3.5f)), Palette::GOLD_DARK);
  r.Draw(shape.Offset(unit * 2.5f), Palette::GOLD_DARK);
  r.Draw(shape, Raster::Fill::Vertical(Palette::GOLD_LIGHT, Palette::GOLD));
}

// Borders of a card-like sprite: the rounded corners, plus as far as the blurred shadow of those
// corners reaches, so the stretched middle rows and columns are exact copies of each other.
void SetBorders(SlicedImage& out, int side, int lip, int topPad, float radius, const Raster::Shadow& shadow) {
  // Fractions round up, since a border one pixel short would put part of a corner into the
  // stretched middle.
  int corner = static_cast<int>(std::ceil(radius));
  int blurReach = Raster::ShadowReach(shadow);
  int drop = static_cast<int>(std::ceil(std::fabs(shadow.offset.y)));
  // Capping at half the width keeps the left and right borders from overlapping on narrow sprites.
  out.left = out.right = std::min(side + corner + blurReach, out.image.width / 2);
  // Lip and shadow share the space under the face, so the larger of the two counts, not their sum.
  out.bottom = std::max(side + lip + corner, side + corner + blurReach);
  out.top = topPad + corner + drop + blurReach;
  // Short sprites have no stretchable rows at all; the borders then meet in the middle.
  if (out.bottom + out.top > out.image.height) {
    // The bottom border keeps its size first and the top takes the rest, so together they equal
    // the height. A 200 x 100 button with a radius of 41.5 needs at least 7 + 7 + 42 = 56 below,
    // leaving at most 44 above.
    out.bottom = std::min(out.bottom, out.image.height);
    out.top = out.image.height - out.bottom;
  }
}

}  // namespace

std::string_view Art::IconName(IconId id) {
  // The names are looked up by enum value, so their order must match IconId exactly. A name too
  // many fails to compile, but a missing one leaves an empty entry at the end.
  static constexpr std::array<std::string_view, ICON_COUNT> NAMES = {
      "Play", "Settings", "Home", "Restart", "Shop",      "Gallery",    "Close",   "Check",    "Hand",      "Tap",
      "Star", "Key",      "Coin", "Lock",    "ArrowLeft", "ArrowRight", "SoundOn", "SoundOff", "Vibration", "Gift"};
  // Count and values cast from outside the enum give "?" instead of reading past the table.
  int i = static_cast<int>(id);
  return i >= 0 && i < ICON_COUNT ? NAMES[static_cast<std::size_t>(i)] : std::string_view("?");
}

// Splits the height into shadow room, lip, face and top padding, then paints shadow, lip and face
// in that order. At 200 x 100 the side and lip are 7 each and the padding is 3, so the face is 100
// - 3 - 7 - 7 = 83 high.
SlicedImage Art::RoundedButton(int width, int height, float radius, const Color& color) {
  SlicedImage out;
  // The clear background carries the button's own colour at zero alpha, so filtering at the edge
  // does not mix in a foreign one.
  out.image = Image(std::max(width, 1), std::max(height, 1), Color(color.r, color.g, color.b, 0));
  Raster r(out.image);
  float w = static_cast<float>(out.image.width), h = static_cast<float>(out.image.height);
  int side = static_cast<int>(std::round(std::max(2.0f, h * 0.07f)));  // room for the shadow's spread
  int lip = static_cast<int>(std::round(std::max(2.0f, h * 0.07f)));
  int topPad = static_cast<int>(std::round(std::max(1.0f, h * 0.03f)));
  float faceH = h - topPad - lip - side;
  // Half the shorter side of the face is the roundest corner possible. In the 200 x 100 case that
  // is min(83, 186) / 2 = 41.5, a full pill.
  float rad = Mathf::Clamp(radius, 0.0f, std::min(faceH, w - 2.0f * side) * 0.5f);

  Vector2 faceMin(static_cast<float>(side), static_cast<float>(side + lip)), faceMax(w - side, h - topPad);
  Shape face = Shape::RoundedRect(faceMin, faceMax, rad);
  // The lip is the face's own shape moved down, visible only where it sticks out below. It ends at
  // y = side, which keeps that strip free for the shadow.
  Shape body = face.Translated(Vector2(0, -static_cast<float>(lip)));
  Raster::Shadow shadow{Palette::SHADOW, Vector2(0, -side * 0.3f), side * 0.9f};
  r.DrawShadow(body.Union(face), shadow);
  r.Draw(body, Palette::Lip(color));
  r.Draw(face, Raster::Fill::Vertical(Palette::Highlight(color), color));
  // Gloss in the upper half: inset by half the radius so its own corners stay inside the slice
  // borders and the stretched middle is identical column to column.
  float glossH = faceH * 0.36f;
  // For a face 83 high the gloss is about 30 high and starts about 6.6 below the face's top edge.
  Vector2 glossMin(faceMin.x + rad * 0.5f, faceMax.y - faceH * 0.08f - glossH),
      glossMax(faceMax.x - rad * 0.5f, faceMax.y - faceH * 0.08f);
  r.Draw(Shape::RoundedRect(glossMin, glossMax, std::min(glossH * 0.5f, rad * 0.5f)),
         Raster::Fill::Vertical(Color(1, 1, 1, 0.28f), Color(1, 1, 1, 0.04f)));
  r.BleedColors();
  SetBorders(out, side, lip, topPad, rad, shadow);
  return out;
}

// Same build-up as RoundedButton, except that the shadow and lip must not remain under the face.
// The face area is therefore cleared after the shadow, and the lip is drawn with the face cut out
// of it.
SlicedImage Art::Panel(int width, int height, float radius) {
  SlicedImage out;
  out.image = Image(std::max(width, 1), std::max(height, 1), Color(1, 1, 1, 0));
  Raster r(out.image);
  float w = static_cast<float>(out.image.width), h = static_cast<float>(out.image.height);
  float shortest = std::min(w, h);
  // Scales with the shorter side but stays within 3 to 28 pixels, so large cards do not get a huge
  // rim. A 400 x 300 card gets a side of 18, a lip of 6 and a top padding of 9.
  int side = static_cast<int>(std::round(std::clamp(shortest * 0.06f, 3.0f, 28.0f)));
  int lip = static_cast<int>(std::round(std::max(2.0f, side * 0.35f)));
  int topPad = std::max(2, side / 2);
  Vector2 faceMin(static_cast<float>(side), static_cast<float>(side + lip)), faceMax(w - side, h - topPad);
  float rad = Mathf::Clamp(radius, 0.0f, std::min(faceMax.x - faceMin.x, faceMax.y - faceMin.y) * 0.5f);
  Shape face = Shape::RoundedRect(faceMin, faceMax, rad);
  Shape body = face.Translated(Vector2(0, -static_cast<float>(lip)));
  Raster::Shadow shadow{Palette::SHADOW, Vector2(0, -side * 0.25f), side * 0.9f};
  r.DrawShadow(body.Union(face), shadow);
  // The card is see-through on purpose: nothing may be drawn under its face, or it turns opaque.
  r.Erase(face);
  r.Draw(body.Subtract(face), Palette::PANEL_LIP);
  r.Draw(face, Palette::PANEL);
  r.BleedColors();
  SetBorders(out, side, lip, topPad, rad, shadow);
  return out;
}

Image Art::Circle(int size, const Color& color) {
  size = std::max(size, 1);
  Image img(size, size, Color(color.r, color.g, color.b, 0));
  float c = size * 0.5f;
  // The radius stops half a pixel short of the image's edge, leaving room for the smoothed rim. A
  // 64 pixel disc has its centre at 32 and a radius of 31.5.
  Raster(img).Draw(Shape::Circle(Vector2(c), c - 0.5f), color);
  return img;
}

Image Art::BackgroundGradient(int width, int height) {
  Image img(std::max(width, 1), std::max(height, 1));
  // Eased vertical blend plus a soft light from the top centre, where titles sit. A tiny ordered
  // dither keeps the long, shallow gradient from banding on 8-bit screens.
  static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Row 0 is the bottom, so 0.82 of the height lies near the top of the screen.
  Vector2 glow(img.width * 0.5f, img.height * 0.82f);
  float glowRadius = std::max(img.width, img.height) * 0.55f;
  for (int y = 0; y < img.height; ++y) {
    float t = (y + 0.5f) / img.height;
    // Flattens the blend at both ends: a quarter of the way up, t is 0.0625 * 2.5 = 0.16 instead
    // of 0.25.
    t = t * t * (3.0f - 2.0f * t);
    Color base = Mathf::Lerp(Palette::BACKGROUND_BOTTOM, Palette::BACKGROUND_TOP, t);
    for (int x = 0; x < img.width; ++x) {
      float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - glow) / glowRadius;
      // The clamp is needed because of the square: beyond the radius 1 - d is negative, and
      // squaring it would brighten the far corners again. Halfway out the light is 0.35 * 0.25,
      // about 0.09.
      float light = 0.35f * std::pow(Mathf::Clamp01(1.0f - d), 2.0f);
      Color c = Mathf::Lerp(base, Color::White(), light);
      // The offsets run from -0.5 to 0.4375 of one 8-bit step. All three channels get the same
      // one, so the dither changes brightness and not hue.
      float dither = (BAYER[y & 3][x & 3] / 16.0f - 0.5f) / 255.0f;
      img.SetPixel(x, y, Color(c.r + dither, c.g + dither, c.b + dither, 1));
    }
  }
  return img;
}

Image Art::Icon(IconId id, int size) {
  size = std::max(size, 8);
  // Transparent white, so filtering at the edges never pulls in a dark fringe.
  Image img(size, size, Color(1, 1, 1, 0));
  Raster r(img);
  Grid g = IconGrid(size);
  // Tap needs three opacities, which a single filled shape cannot give, so it is drawn ring by
  // ring and returns early. It uses the image's centre directly and therefore needs no margin
  // shift.
  if (id == IconId::Tap) {
    Vector2 c(size * 0.5f);
    r.Draw(Shape::Circle(c, g.U(15)), Color::White());
    r.Draw(Shape::Ring(c, g.U(25), g.U(32)), Color(1, 1, 1, 0.7f));
    r.Draw(Shape::Ring(c, g.U(41), g.U(47)), Color(1, 1, 1, 0.38f));
    return img;
  }
  r.Draw(Centered(IconShape(id, g), size), Color::White());
  return img;
}

Image Art::ColorIcon(IconId id, int size) {
  size = std::max(size, 8);
  Grid g = IconGrid(size);
  float unit = g.s;
  switch (id) {
    case IconId::Star: {
      Image img(size, size, Color::Hex(0xFFC233, 0));
      Raster r(img);
      Shape star = Centered(StarShape(g), size);
      DrawGold(r, star, unit);
      Vector2 m(size * ICON_MARGIN);
      r.Draw(Shape::Capsule(g.P(33, 60) + m, g.P(40, 68) + m, g.U(4)), Color(1, 1, 1, 0.6f));
      r.BleedColors();
      return img;
    }
    case IconId::Coin: {
      Image img(size, size, Color::Hex(0xFFC233, 0));
      Raster r(img);
      Vector2 m(size * ICON_MARGIN);
      Shape coin = Centered(CoinShape(g), size);
      DrawGold(r, coin, unit);
      r.Draw(Shape::Ring(g.P(50, 50) + m, g.U(31), g.U(34)), Color::Hex(0xF0A020, 0.8f));
      // The same star is drawn twice, the darker one 2 units lower, so it shows as an edge under
      // the light one and the star looks raised.
      r.Draw(Shape::Polygon(StarPoints(g.P(50, 48) + m, g.U(19), 0.5f), g.U(2.5f)), Color::Hex(0xE8900F));
      r.Draw(Shape::Polygon(StarPoints(g.P(50, 50) + m, g.U(19), 0.5f), g.U(2.5f)), Palette::GOLD_LIGHT);
      // A glint from 110 to 160 degrees, at the upper left, covering radii 34.5 to 38.5 between
      // the ring at 34 and the coin's edge at 42.
      r.Draw(Shape::Arc(g.P(50, 50) + m, g.U(36.5f), g.U(4), 110.0f, 50.0f), Color(1, 1, 1, 0.7f));
      r.BleedColors();
      return img;
    }
    case IconId::Key: {
      Image img(size, size, Color::Hex(0xFFC233, 0));
      Raster r(img);
      // The key is drawn at 94% and moved in by 3 units, half of the 6 it gives up, so it stays
      // centred with more room for its rim. The rim keeps the full unit to match the other gold
      // icons. It also grows 2.5 units into the hole, so the erased circle shrinks by as much and
      // leaves the rim whole.
      Grid kg{g.s * 0.94f};
      Vector2 shift(size * ICON_MARGIN + g.U(3));
      DrawGold(r, KeyShape(kg).Translated(shift), unit);
      // Through the hole one sees what is behind the key, not its own darker underside.
      r.Erase(KeyHole(kg).Translated(shift).Offset(-unit * 2.5f));
      r.BleedColors();
      return img;
    }
    case IconId::Lock: {
      Image img(size, size, Color::Hex(0xFFC233, 0));
      Raster r(img);
      Vector2 m(size * ICON_MARGIN);
      Shape shackle = LockShackle(g).Translated(m);
      Shape body = LockBody(g).Translated(m);
      r.DrawShadow(body, {Palette::SHADOW, Vector2(0, -unit * 3), unit * 4});
      // The shackle is painted before the body, so the gold covers the ends of its legs.
      r.Draw(shackle.Offset(unit * 2.5f), Color::Hex(0x8C7FA0));
      r.Draw(shackle, Raster::Fill::Vertical(Color::Hex(0xE6E0EE), Color::Hex(0xB9AEC8)));
      DrawGold(r, body, unit);
      r.Draw(LockKeyhole(g).Translated(m), Palette::Lip(Palette::GOLD_DARK));
      r.BleedColors();
      return img;
    }
    case IconId::Hand: {
      Image img(size, size, Color(1, 1, 1, 0));
      Raster r(img);
      // At 92% with a shift of 4 units the hand stays centred and gains space for its 3.5 unit
      // outline.
      HandParts p = HandShapes(Grid{g.s * 0.92f});
      Vector2 shift(size * ICON_MARGIN + g.U(4));
      Shape hand = p.hand.Translated(shift), cuff = p.cuff.Translated(shift);
      Shape all = hand.Union(cuff);
      r.DrawShadow(all, {Palette::SHADOW, Vector2(0, -unit * 3), unit * 5});
      r.Draw(all.Offset(unit * 3.5f), Palette::TEXT_DARK);
      Raster::Fill skin = Raster::Fill::Vertical(Color::White(), Color::Hex(0xF1E8F5));
      r.Draw(hand, skin);
      r.Draw(cuff, Palette::SECONDARY);
      // Here the grooves are inked as lines, clipped so that they stay on the hand.
      r.Draw(p.grooves.Translated(shift).Intersect(hand), Palette::TEXT_DARK);
      r.BleedColors();
      return img;
    }
    // Icons without a coloured version come back as the white glyph, ready to be tinted.
    default: return Icon(id, size);
  }
}

}  // namespace sw
