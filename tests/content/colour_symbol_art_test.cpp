// The colour symbols' glyphs: each a white shape of its own, inside its square and centred, so the
// palette's button and the ring's decal show the same recognisable shape at every size.
#include "content/art/colour_symbol_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace sw;

namespace {

std::vector<ColourMark> AllMarks() {
  std::vector<ColourMark> out;
  for (int i = 0; i < COLOUR_SYMBOL_COUNT; ++i)
    for (int shade = 0; shade < COLOUR_SHADE_COUNT; ++shade)
      out.push_back({static_cast<ColourSymbol>(i), static_cast<ColourShade>(shade)});
  return out;
}

/// Coverage of each pixel, 0..1.
std::vector<float> Coverage(const Image& img) {
  std::vector<float> out;
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) out.push_back(img.rgba[i] / 255.0f);
  return out;
}

TEST(ColourSymbolArt, EachGlyphIsAWhiteCentredShapeInsideItsSquare) {
  for (const ColourMark& mark : AllMarks()) {
    const std::string name = ColourMarkName(mark);
    for (int size : {24, 128}) {
      SCOPED_TRACE(name + " at " + std::to_string(size));
      const Image glyph = ColourSymbolArt::Glyph(mark, size);
      ASSERT_EQ(glyph.width, size);
      ASSERT_EQ(glyph.height, size);
      float area = 0, cx = 0, cy = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const Color c = glyph.GetPixel(x, y);
          if (x == 0 || y == 0 || x == size - 1 || y == size - 1) {
            ASSERT_EQ(c.a, 0.0f) << "the edge stays clear";
          }
          if (c.a > 0) {
            ASSERT_EQ(c.r, 1.0f) << "white, so the ink tints it";
          }
          area += c.a;
          cx += c.a * (x + 0.5f);
          cy += c.a * (y + 0.5f);
        }
      // Neither a speck nor a filled square, and balanced on the middle (the star and the triangle
      // lean a little: their points are thin).
      EXPECT_GT(area, (mark.shade == ColourShade::Solid ? 0.2f : 0.1f) * size * size);
      EXPECT_LT(area, 0.8f * size * size);
      EXPECT_NEAR(cx / area, size * 0.5f, size * 0.03f);
      EXPECT_NEAR(cy / area, size * 0.5f, size * 0.12f);
    }
  }
}

TEST(ColourSymbolArt, NoTwoGlyphsAreAlike) {
  // At the small size a button shows on a small screen, every pair still differs over a good
  // share of the square: the shapes from one another, and each shape's solid and hollow forms.
  const int size = 24;
  const std::vector<ColourMark> marks = AllMarks();
  std::vector<std::vector<float>> coverage;
  for (const ColourMark& m : marks) coverage.push_back(Coverage(ColourSymbolArt::Glyph(m, size)));
  for (std::size_t a = 0; a < marks.size(); ++a)
    for (std::size_t b = a + 1; b < marks.size(); ++b) {
      float differ = 0;
      for (std::size_t i = 0; i < coverage[a].size(); ++i) differ += std::fabs(coverage[a][i] - coverage[b][i]);
      EXPECT_GT(differ, 0.05f * size * size) << ColourMarkName(marks[a]) << " and " << ColourMarkName(marks[b]);
    }
}

}  // namespace
