// A colour's symbol is its hue family's, so it is the same in every level, and its ink contrasts.
#include "stages/colour_symbol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace sw;

TEST(ColourSymbol, EachHueFamilyAndTheGreysHaveTheirOwn) {
  struct Case {
    unsigned hex;
    ColourSymbol symbol;
  };
  const Case cases[] = {
      {0xF2545B, ColourSymbol::Circle},     // coral, just below 360 degrees
      {0xC8553D, ColourSymbol::Circle},     // rust, just above 0
      {0xFF9F6B, ColourSymbol::Triangle},   // peach
      {0xFFC233, ColourSymbol::Triangle},   // amber: an orange, not the yellow beside it
      {0xF7E35B, ColourSymbol::Star},       // yellow
      {0x44AD40, ColourSymbol::Square},     // leaf green
      {0x7ED6A5, ColourSymbol::Square},     // mint
      {0x13A195, ColourSymbol::Diamond},    // teal
      {0x3CCFCF, ColourSymbol::Diamond},    // cyan
      {0x4DA3FF, ColourSymbol::Cross},      // sky blue
      {0x2F4A8A, ColourSymbol::Cross},      // navy
      {0xA46BF0, ColourSymbol::Hourglass},  // violet
      {0x7A3E7A, ColourSymbol::Hourglass},  // plum, on the magenta line
      {0xFF7EB6, ColourSymbol::Heart},      // pink
      {0xFFFFFF, ColourSymbol::Ring},       // white
      {0xFFF1D6, ColourSymbol::Ring},       // cream: too pale to be an orange
      {0x202020, ColourSymbol::Bars},       // charcoal
      {0x000000, ColourSymbol::Bars},
  };
  for (const Case& c : cases) {
    const Color colour = Color::Hex(c.hex);
    EXPECT_EQ(ColourSymbolFor(colour), c.symbol) << std::hex << c.hex;
    EXPECT_EQ(ColourSymbolFor(Color(colour.r, colour.g, colour.b, 0.2f)), c.symbol) << "alpha ignored";
  }
}

TEST(ColourSymbol, NamesAreDistinctAndInksContrast) {
  std::set<std::string> names;
  for (int i = 0; i < COLOUR_SYMBOL_COUNT; ++i)
    names.insert(std::string(ColourSymbolName(static_cast<ColourSymbol>(i))));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(COLOUR_SYMBOL_COUNT));
  EXPECT_FALSE(names.count("?"));
  // Dark ink on light colours, white on dark ones.
  for (unsigned light : {0xFFFFFFu, 0xF7E35Bu, 0xFFC233u, 0x7ED6A5u}) {
    const Color ink = ColourSymbolInk(Color::Hex(light));
    EXPECT_LT(ink.r + ink.g + ink.b, 1.0f) << std::hex << light;
  }
  for (unsigned dark : {0x2F4A8Au, 0xBF1832u, 0x7A3E7Au, 0x13A195u})
    EXPECT_EQ(ColourSymbolInk(Color::Hex(dark)), Color::White()) << std::hex << dark;
}

TEST(ColourSymbol, ShadesOfOneFamilyInALevelAreRankedDarkestSolid) {
  const Color navy = Color::Hex(0x2F4A8A), sky = Color::Hex(0x4DA3FF), pale = Color::Hex(0xB8DAFF);
  const Color white = Color::Hex(0xFFFFFF), green = Color::Hex(0x44AD40);
  using S = ColourSymbol;
  using H = ColourShade;
  struct Case {
    const char* what;
    std::vector<Color> colours;
    std::vector<ColourMark> marks;
  };
  const Case cases[] = {
      {"one of each family: all solid",
       {green, white, sky},
       {{S::Square, H::Solid}, {S::Ring, H::Solid}, {S::Cross, H::Solid}}},
      {"two blues: the darker solid",
       {sky, white, navy},
       {{S::Cross, H::Hollow}, {S::Ring, H::Solid}, {S::Cross, H::Solid}}},
      {"three blues: the third repeats the darkest's mark",
       {pale, navy, sky},
       {{S::Cross, H::Solid}, {S::Cross, H::Solid}, {S::Cross, H::Hollow}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ColourMark> marks = ColourMarksFor(c.colours);
    ASSERT_EQ(marks.size(), c.marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].symbol, c.marks[i].symbol) << i;
      EXPECT_EQ(marks[i].shade, c.marks[i].shade) << i;
    }
  }
  EXPECT_EQ(ColourMarkName({S::Cross, H::Solid}), "cross");
  EXPECT_EQ(ColourMarkName({S::Cross, H::Hollow}), "hollow cross");
  EXPECT_EQ(ColourMarkName({S::Heart, H::Hollow}), "hollow heart");
}
