/*
 * Draws simple shapes into small images through Raster and then probes single pixels of the
 * result. Rows count upwards, so a larger y is nearer the top. Most probes sit well inside or
 * outside an outline, where coverage has to be exactly full or empty; the soft edge itself is
 * judged by counting its pixels. Blending, erasing, shadows, gradients and colour bleeding are
 * checked the same way, by reading the image back after the calls.
 */
#include "platform/render/raster.h"

#include <gtest/gtest.h>

using namespace sw;
using Shape = Raster::Shape;

namespace {

float Alpha(const Image& img, int x, int y) { return img.GetPixel(x, y).a; }

TEST(Raster, FilledCircleIsSolidInsideClearOutsideWithASoftEdge) {
  Image img(64, 64);
  Color coral = Color::Hex(0xF2545B);
  Raster(img).Draw(Shape::Circle(Vector2(32, 32), 20), coral);
  Color centre = img.GetPixel(32, 32);
  EXPECT_NEAR(centre.r, coral.r, 1.0 / 255);
  EXPECT_NEAR(centre.g, coral.g, 1.0 / 255);
  EXPECT_FLOAT_EQ(centre.a, 1.0f);
  // The probes at 18 and 21 straddle the radius of 20 without touching the partly covered edge
  // pixels, so exact values can be expected.
  EXPECT_FLOAT_EQ(Alpha(img, 32, 32 + 18), 1.0f);  // just inside the top
  EXPECT_FLOAT_EQ(Alpha(img, 32, 32 + 21), 0.0f);  // just outside
  EXPECT_FLOAT_EQ(Alpha(img, 2, 2), 0.0f);
  // The edge is a thin band of partly covered pixels all the way round: about one per pixel of
  // circumference, neither a hard step nor a blur.
  int partial = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float a = Alpha(img, x, y);
      partial += a > 0.02f && a < 0.98f;
    }
  // About 125.7 for radius 20, so between 63 and 201 partly covered pixels pass.
  float circumference = 2 * Mathf::PI * 20;
  EXPECT_GT(partial, circumference * 0.5f);
  EXPECT_LT(partial, circumference * 1.6f);
}

TEST(Raster, RoundedRectCornersAreClearAndItsEdgesFull) {
  Image img(100, 60);
  Raster(img).Draw(Shape::RoundedRect(Vector2(0, 0), Vector2(100, 60), 20), Color::White());
  // The first four are the image's corner pixels. (3, 3) is about 24 from the corner's centre at
  // (20, 20), beyond the radius of 20, so it has to be clear too.
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 59}, {99, 59}, {3, 3}})
    EXPECT_EQ(Alpha(img, x, y), 0.0f) << x << "," << y;
  // The rectangle ends exactly at the image's borders, so the outermost pixels are fully covered,
  // with no soft edge.
  for (auto [x, y] : {std::pair{50, 0}, {50, 59}, {0, 30}, {99, 30}, {50, 30}})
    EXPECT_EQ(Alpha(img, x, y), 1.0f) << x << "," << y;
}

struct ShapeCase {
  const char* name;
  Shape shape;
  Vector2 inside, outside;
};

TEST(Raster, EveryPrimitiveCoversItsInsideOnly) {
  // Each outside point is one that a likely mistake would fill. The ring is probed at distance 25,
  // between its radii, and at its empty centre. Positive arc angles run anticlockwise from the
  // right, so 0 to 180 passes over the top and 0 to -90 through the bottom. The rotated bar
  // covered (50, 15) before its quarter turn and reaches (15, 50) after it.
  const ShapeCase cases[] = {
      {"ring", Shape::Ring(Vector2(50), 20, 30), Vector2(75, 50), Vector2(50, 50)},
      {"capsule", Shape::Capsule(Vector2(20, 50), Vector2(80, 50), 8), Vector2(85, 50), Vector2(50, 60)},
      {"triangle", Shape::Polygon({{10, 10}, {90, 10}, {50, 90}}), Vector2(50, 30), Vector2(15, 80)},
      // Concave: the notch between two points of a star stays empty.
      {"star",
       Shape::Polygon(
           {{50, 95}, {60, 60}, {95, 60}, {65, 40}, {78, 5}, {50, 28}, {22, 5}, {35, 40}, {5, 60}, {40, 60}}),
       Vector2(50, 50), Vector2(50, 15)},
      {"rounded triangle", Shape::Polygon({{10, 10}, {90, 10}, {50, 90}}, 10), Vector2(50, 40), Vector2(11, 11)},
      {"arc", Shape::Arc(Vector2(50), 30, 8, 0, 180), Vector2(50, 80), Vector2(50, 20)},
      {"clockwise arc", Shape::Arc(Vector2(50), 30, 8, 0, -90), Vector2(50, 20), Vector2(50, 80)},
      {"subtract", Shape::Circle(Vector2(50), 40).Subtract(Shape::Circle(Vector2(50), 10)), Vector2(50, 70),
       Vector2(50, 50)},
      {"rotated", Shape::RoundedRect(Vector2(45, 10), Vector2(55, 90), 2).Rotated(90, Vector2(50)), Vector2(15, 50),
       Vector2(50, 15)},
  };
  for (const ShapeCase& c : cases) {
    // A new image per shape, so that nothing drawn earlier can satisfy a probe.
    Image img(100, 100);
    Raster(img).Draw(c.shape, Color::White());
    EXPECT_EQ(Alpha(img, static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)), 1.0f) << c.name;
    EXPECT_EQ(Alpha(img, static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)), 0.0f) << c.name;
  }
}

TEST(Raster, RoundedPolygonKeepsItsEdgesButRoundsItsCorners) {
  Image sharp(100, 100), round(100, 100);
  std::vector<Vector2> square = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
  Raster(sharp).Draw(Shape::Polygon(square), Color::White());
  Raster(round).Draw(Shape::Polygon(square, 15), Color::White());
  // Rounding must neither shrink nor grow the outline: the bottom edge stays at y = 10, with row
  // 10 full and row 9 empty. At the corner, (11, 11) is nearly 20 from the rounding centre (25,
  // 25), beyond the radius of 15.
  EXPECT_EQ(Alpha(round, 50, 10), 1.0f);
  EXPECT_EQ(Alpha(round, 50, 9), 0.0f);
  EXPECT_EQ(Alpha(sharp, 11, 11), 1.0f);
  EXPECT_EQ(Alpha(round, 11, 11), 0.0f);
}

TEST(Raster, HalfTransparentColourBlendsOverWhatIsThere) {
  Image img(8, 8, Color::Hex(0x0000FF));
  Raster r(img);
  r.Draw(Shape::RoundedRect(Vector2(0), Vector2(8), 0), Color(1, 0, 0, 0.5f));
  Color c = img.GetPixel(4, 4);
  EXPECT_NEAR(c.r, 0.5f, 1.0 / 255);
  EXPECT_NEAR(c.b, 0.5f, 1.0 / 255);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  Color over = Raster::Over(Color(1, 1, 1, 0.5f), Color::Clear());
  EXPECT_NEAR(over.r, 1.0f, 1e-6);  // straight alpha: no darkening over transparency
  EXPECT_NEAR(over.a, 0.5f, 1e-6);
}

TEST(Raster, EraseCutsAHole) {
  Image img(40, 40);
  Raster r(img);
  r.Draw(Shape::Circle(Vector2(20), 18), Color::White());
  // Radius 6 is cleared out of 18, so (20, 32), at distance 12, stays solid.
  r.Erase(Shape::Circle(Vector2(20), 6));
  EXPECT_EQ(Alpha(img, 20, 20), 0.0f);
  EXPECT_EQ(Alpha(img, 20, 32), 1.0f);
}

TEST(Raster, ShadowFallsSoftlyBelowTheShape) {
  Image img(80, 80);
  Raster r(img);
  Shape box = Shape::RoundedRect(Vector2(20, 30), Vector2(60, 60), 6);
  r.DrawShadow(box, {Color(0, 0, 0, 0.5f), Vector2(0, -8), 6});
  // The offset moves the shadow from rows 30-60 to 22-52. Row 26 is then below the box but inside
  // its shadow, row 5 is 17 rows under the shadow, and row 68 is 16 above it. The shadow's own
  // alpha caps the darkness at 0.5.
  float under = Alpha(img, 40, 26), far = Alpha(img, 40, 5), above = Alpha(img, 40, 68);
  EXPECT_GT(under, 0.1f);
  EXPECT_LT(under, 0.5f);
  EXPECT_EQ(far, 0.0f);
  EXPECT_LT(above, under) << "the offset moves the shadow down";
  r.Draw(box, Color::White());
  EXPECT_TRUE(ColorsEqual(img.GetPixel(40, 45), Color::White()));
}

TEST(Raster, VerticalGradientRunsFromTopToBottom) {
  Image img(4, 100);
  Raster r(img);
  r.FillVerticalGradient(Color::Hex(0xFFFFFF), Color::Hex(0x000000));
  EXPECT_GT(img.GetPixel(0, 99).r, 0.98f);
  EXPECT_LT(img.GetPixel(0, 0).r, 0.02f);
  Image shape(20, 100);
  Raster(shape).Draw(Shape::RoundedRect(Vector2(0, 0), Vector2(20, 100), 0),
                     Raster::Fill::Vertical(Color(1, 0, 0), Color(0, 0, 1)));
  EXPECT_GT(shape.GetPixel(10, 98).r, 0.95f);
  EXPECT_GT(shape.GetPixel(10, 1).b, 0.95f);
}

TEST(Raster, BleedingGivesClearPixelsTheirNeighboursColourOnly) {
  Image img(16, 16);
  Raster r(img);
  r.Draw(Shape::Circle(Vector2(8), 4), Color::Hex(0xF2545B));
  r.BleedColors(2);
  // (8, 13) is 5 from the centre of a circle of radius 4: clear, yet close enough for the bleed to
  // reach. Its alpha must stay 0, as the colour is there for texture filtering to mix in, not to
  // be seen.
  Color near = img.GetPixel(8, 13);
  EXPECT_EQ(near.a, 0.0f);
  EXPECT_NEAR(near.r, Color::Hex(0xF2545B).r, 2.0 / 255);
  EXPECT_EQ(img.GetPixel(0, 0).r, 0.0f) << "far pixels are left alone";
}

}  // namespace
