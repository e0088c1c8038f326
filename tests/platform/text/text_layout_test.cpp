/*
 * Checks how TextLayout::Build turns text and a rect into lines, glyph quads and bounds:
 * alignment, wrapping, best fit, bad input and atlas bookkeeping. Each test fills a TextSettings
 * through Box, builds a layout and compares it with metrics taken from the same font, so
 * expectations follow the font and not fixed pixel values. Coordinates start at the rect's lower
 * left corner with y pointing up, so the first line has the highest baseline. Line ranges count
 * decoded codepoints, not bytes.
 */
#include "platform/text/text_layout.h"

#include "platform/text/test_font.h"
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// Sets only size, font size and alignment; wrapping and best fit keep their defaults, and the wrap
// test relies on wrapping being on.
TextSettings Box(float w, float h, float size = 48, TextAlignment align = TextAlignment::MiddleCenter) {
  TextSettings s;
  s.size = Vector2(w, h);
  s.fontSize = size;
  s.alignment = align;
  return s;
}

Vector2 InkMin(const TextLayout& l) {
  // Starts at infinity so the first quad replaces it; a layout without quads returns infinity.
  Vector2 m(INFINITY);
  for (const GlyphQuad& q : l.quads) m = glm::min(m, q.min);
  return m;
}
Vector2 InkMax(const TextLayout& l) {
  Vector2 m(-INFINITY);
  for (const GlyphQuad& q : l.quads) m = glm::max(m, q.max);
  return m;
}

// The range is half open, from first up to but excluding last, and text must be the decoded string
// because the indices are codepoints.
std::u32string LineText(const std::u32string& text, const TextLine& line) {
  return text.substr(static_cast<std::size_t>(line.first), static_cast<std::size_t>(line.last - line.first));
}

TEST(TextLayout, SingleLineIsCentredInItsRect) {
  auto font = test::GameFont();
  TextLayout l = TextLayout::Build(*font, "Level 12", Box(600, 200));
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.quads.size(), 7u);  // the space has no quad
  // Centred means equal gaps on both sides: bounds from 200 to 400 in a 600 wide rect leave 200
  // left and 600 - 400 right.
  EXPECT_NEAR(l.boundsMin.x, 600 - l.boundsMax.x, 1e-3);
  EXPECT_NEAR(l.boundsMin.y, 200 - l.boundsMax.y, 1e-3);
  EXPECT_NEAR(l.boundsMax.y - l.boundsMin.y, font->Ascent(48) - font->Descent(48), 1e-3);
  // Ink sits inside the line box, padding included.
  EXPECT_GE(InkMin(l).x, l.boundsMin.x - 2 * Font::PADDING * 48 / Font::BASE_SIZE);
  EXPECT_LE(InkMax(l).x, l.boundsMax.x + 2 * Font::PADDING * 48 / Font::BASE_SIZE);
}

TEST(TextLayout, EveryAnchorPutsTheBlockOnItsSide) {
  auto font = test::GameFont();
  const float W = 800, H = 400;
  for (int a = 0; a < 9; ++a) {
    TextLayout l = TextLayout::Build(*font, "Two\nlines", Box(W, H, 40, static_cast<TextAlignment>(a)));
    // Relies on the enum running row by row from the top left: 5 gives column 2, row 1, which is
    // middle right.
    int column = a % 3, row = a / 3;
    float width = l.boundsMax.x - l.boundsMin.x, height = l.boundsMax.y - l.boundsMin.y;
    float expectX = column == 0 ? 0 : (column == 1 ? (W - width) / 2 : W - width);
    // With y pointing up, the top row has the largest offset, H - height, and the bottom row sits
    // at 0.
    float expectY = row == 0 ? H - height : (row == 1 ? (H - height) / 2 : 0);
    EXPECT_NEAR(l.boundsMin.x, expectX, 1e-3) << "anchor " << a;
    EXPECT_NEAR(l.boundsMin.y, expectY, 1e-3) << "anchor " << a;
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.lines[0].baseline - l.lines[1].baseline, font->LineHeight(40), 1e-3);
  }
}

TEST(TextLayout, WrapBreaksAtSpacesWithinTheWidth) {
  auto font = test::GameFont();
  std::string text = "Hold your finger on the screen to wind the thread";
  std::u32string decoded = Utf8::Decode(text);
  TextSettings s = Box(420, 600, 40, TextAlignment::UpperLeft);
  TextLayout l = TextLayout::Build(*font, text, s);
  ASSERT_GE(l.lines.size(), 3u);
  std::u32string rejoined;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    const TextLine& line = l.lines[i];
    EXPECT_LE(line.width, 420.0f);
    std::u32string part = LineText(decoded, line);
    EXPECT_NE(part.front(), U' ');
    EXPECT_NE(part.back(), U' ');
    if (i + 1 < l.lines.size()) {
      // The space at a break belongs to neither line: last points at it and the next line starts
      // after it.
      EXPECT_EQ(decoded[static_cast<std::size_t>(line.last)], U' ') << "line " << i << " ends inside a word";
      // Greedy: the next word would not have fitted.
      std::u32string next = LineText(decoded, l.lines[i + 1]);
      std::string withNext;
      // The narrowing cast is fine because this text is plain ASCII. If the next line is a single
      // word, find returns npos and substr takes all of it.
      for (char32_t c : part + U" " + next.substr(0, next.find(U' '))) withNext.push_back(static_cast<char>(c));
      EXPECT_GT(TextLayout::PreferredSize(*font, withNext, 40).x, 420.0f);
    }
    rejoined += (i ? U" " : U"") + part;
  }
  // One space put back per break must restore the input exactly, which shows that no character was
  // lost or repeated.
  EXPECT_EQ(rejoined, decoded);

  s.wrap = false;
  EXPECT_EQ(TextLayout::Build(*font, text, s).lines.size(), 1u);
}

TEST(TextLayout, AWordLongerThanTheLineIsSplitInsideIt) {
  auto font = test::GameFont();
  TextLayout l = TextLayout::Build(*font, "Supercalifragilistic", Box(200, 400, 40));
  ASSERT_GE(l.lines.size(), 2u);
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, 200.0f);
}

TEST(TextLayout, NewlinesStartLinesAndKerningTightensPairs) {
  auto font = test::GameFont();
  // Wrapping is on and the rect has zero width, yet only the newlines may break: the empty middle
  // line counts, and AV stays whole.
  TextLayout l = TextLayout::Build(*font, "AV\n\nAV", Box(0, 0, 64, TextAlignment::UpperLeft));
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_FLOAT_EQ(l.lines[1].width, 0.0f);
  float unkerned = font->Advance(U'A', 64) + font->Advance(U'V', 64);
  EXPECT_NEAR(l.lines[0].width, unkerned + font->Kerning(U'A', U'V', 64), 1e-3);
  EXPECT_LT(l.lines[0].width, unkerned - 1.0f);
}

// The flag says whether the fitted size must end up below the starting size of 72.
struct FitCase {
  const char* text;
  Vector2 rect;
  bool shrinks;
};

TEST(TextLayout, BestFitShrinksTextUntilItFits) {
  auto font = test::GameFont();
  const FitCase cases[] = {
      {"OK", {300, 120}, false},
      {"Watch a video to triple your reward!", {360, 140}, true},
      {"Unbelievable", {200, 100}, true},  // one word, no wrap point: width decides
  };
  for (const FitCase& c : cases) {
    TextSettings s = Box(c.rect.x, c.rect.y, 72);
    s.bestFit = true;
    s.minFontSize = 12;
    TextLayout l = TextLayout::Build(*font, c.text, s);
    EXPECT_EQ(l.fontSize < 72, c.shrinks) << c.text;
    EXPECT_GE(l.fontSize, 12);
    EXPECT_LE(l.boundsMax.x - l.boundsMin.x, c.rect.x + 1e-3) << c.text;
    EXPECT_LE(l.boundsMax.y - l.boundsMin.y, c.rect.y + 1e-3) << c.text;
    if (c.shrinks) {  // and it picked the largest size that fits
      // Best fit goes off so the next build uses exactly one size more: if 40 was chosen, 41 must
      // overflow in height or in some line's width.
      s.bestFit = false;
      s.fontSize = l.fontSize + 1;
      TextLayout bigger = TextLayout::Build(*font, c.text, s);
      bool overflows = bigger.boundsMax.y - bigger.boundsMin.y > c.rect.y;
      for (const TextLine& line : bigger.lines) overflows |= line.width > c.rect.x;
      EXPECT_TRUE(overflows) << c.text;
    }
  }
}

TEST(TextLayout, BestFitStopsAtTheMinimumSize) {
  auto font = test::GameFont();
  TextSettings s = Box(50, 20, 72);
  s.bestFit = true;
  s.minFontSize = 18;
  // The minimum wins over fitting, so at 18 the text may spill out of the rect.
  EXPECT_FLOAT_EQ(TextLayout::Build(*font, "Far too much text for this", s).fontSize, 18);
}

TEST(TextLayout, InvalidUtf8IsLaidOutWithoutFailing) {
  auto font = test::GameFont();
  // Mixes an invalid lead byte, a three-byte sequence cut by a space, an overlong slash and a
  // four-byte sequence cut by the end.
  std::string bad = "Coins\xFF \xE2\x98 x\xC0\xAF\xF0\x9F";
  TextLayout l = TextLayout::Build(*font, bad, Box(400, 200));
  std::u32string decoded = Utf8::Decode(bad);
  std::size_t visible = 0;
  // Replacement characters count as visible, so each needs a quad; only spaces are left out.
  for (char32_t c : decoded) visible += c != U' ';
  EXPECT_EQ(l.quads.size(), visible);
  for (const GlyphQuad& q : l.quads) {
    EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y));
    EXPECT_LT(q.uvMin.x, q.uvMax.x);
  }
}

TEST(TextLayout, EmptyTextHasNoQuads) {
  auto font = test::GameFont();
  for (const char* text : {"", "   ", "\n"}) {
    TextLayout l = TextLayout::Build(*font, text, Box(300, 100));
    EXPECT_TRUE(l.quads.empty()) << '"' << text << '"';
  }
  TextLayout empty = TextLayout::Build(*font, "", Box(300, 100));
  EXPECT_TRUE(empty.lines.empty());
  // Without lines the bounds collapse to the anchor point, here the rect's centre: 300 / 2 and 100
  // / 2.
  EXPECT_EQ(empty.boundsMin, Vector2(150, 50));
}

TEST(TextLayout, QuadsRecordTheAtlasVersionTheyWereBuiltAgainst) {
  auto font = test::GameFont();
  TextLayout l = TextLayout::Build(*font, "Ünïcödé ☺", Box(600, 100));
  // Building may itself add glyphs, so the recorded version has to be the one after that; an
  // earlier one would make fresh quads look stale.
  EXPECT_EQ(l.atlasVersion, font->atlasVersion());
  const Font::Glyph& g = font->GetGlyph(U'Ü');
  bool found = false;
  for (const GlyphQuad& q : l.quads) found |= q.uvMin == g.uvMin;
  EXPECT_TRUE(found);
}

}  // namespace
