/*
 * Checks font loading, the glyph atlas and text metrics against the real bold face. Several tests
 * share the font held by test::GameFont, so glyphs added by one stay in the atlas for the next,
 * and a version is only compared with one read in the same test. Atlas checks look up a glyph and
 * then read its cell back through PeakCoverage, which ties the stored position to real pixels.
 */
#include "platform/text/font.h"

#include "platform/text/test_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace sw;

namespace {

// A file that cannot be opened yields an empty vector, so callers have to notice that themselves.
std::vector<std::uint8_t> FontBytes() {
  std::ifstream in(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Largest alpha inside the glyph's atlas cell.
int PeakCoverage(const Font& font, const Font::Glyph& g) {
  int peak = 0;
  for (int y = g.atlasY; y < g.atlasY + g.atlasH; ++y)
    for (int x = g.atlasX; x < g.atlasX + g.atlasW; ++x) peak = std::max(peak, static_cast<int>(font.Coverage(x, y)));
  return peak;
}

TEST(Font, RejectsBytesThatAreNotAFont) {
  std::vector<std::uint8_t> real = FontBytes();
  // Stops here if the asset did not load; the iterator arithmetic below needs at least 12 bytes.
  ASSERT_GT(real.size(), 1000u);
  std::vector<std::uint8_t> truncated(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
  std::vector<std::uint8_t> headerOnly(real.begin(), real.begin() + 12);
  std::vector<std::uint8_t> noise(4096);
  // Repeatable noise: the values wrap at 256, giving 7, 138, 13 and so on, so a failure can be
  // reproduced.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const auto& bytes : {std::vector<std::uint8_t>{}, truncated, headerOnly, noise, png})
    EXPECT_EQ(Font::Load(bytes), nullptr) << bytes.size() << " bytes";
  EXPECT_NE(Font::Load(real), nullptr);
  EXPECT_EQ(Font::LoadFile("no-such-font.ttf"), nullptr);
}

TEST(Font, AtlasHoldsAsciiAndTheGameSymbolsAsWhiteCoverage) {
  auto font = test::GameFont();
  ASSERT_NE(font, nullptr);
  std::uint32_t version = font->atlasVersion();
  for (char32_t c : std::u32string(U"AZaz09?!×•★…©✓")) {
    const Font::Glyph& g = font->GetGlyph(c);
    EXPECT_TRUE(g.visible) << static_cast<std::uint32_t>(c);
    EXPECT_GT(g.advance, 0.0f);
    EXPECT_EQ(PeakCoverage(*font, g), 255) << static_cast<std::uint32_t>(c);
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_LT(g.uvMin.y, g.uvMax.y);
  }
  EXPECT_FALSE(font->GetGlyph(U' ').visible);
  EXPECT_GT(font->GetGlyph(U' ').advance, 0.0f);
  EXPECT_EQ(font->atlasVersion(), version) << "the start-up set must already be in the atlas";
  const Image atlas = font->atlas();
  const std::uint8_t* px = &atlas.rgba[0];
  EXPECT_EQ(px[0], 255);  // white even where empty, so filtering never darkens edges
  EXPECT_EQ(px[3], 0);
}

TEST(Font, GlyphsAddedOnDemandChangeTheAtlasVersionAndKeepUvsValid) {
  // Loads a private copy, because growing the atlas of the shared font would leak into other
  // tests.
  auto font = Font::Load(FontBytes());
  ASSERT_NE(font, nullptr);
  // Copied by value, since Prepare may change the stored glyph's coordinates.
  Vector2 uvBefore = font->GetGlyph(U'A').uvMax;
  std::uint32_t version = font->atlasVersion();
  // Enough new glyphs to overflow the first atlas page.
  std::u32string many;
  // Adds 192 codepoints, U+00C0 to U+017F, among them the U+017E checked at the end.
  for (char32_t c = 0xC0; c < 0x180; ++c) many.push_back(c);
  font->Prepare(many);
  EXPECT_GT(font->atlasVersion(), version);
  const Font::Glyph& a = font->GetGlyph(U'A');
  EXPECT_LE(a.uvMax.y, uvBefore.y) << "a taller atlas moves old glyphs' v down";
  // The v coordinate is a pixel row divided by the atlas height: a cell ending at row 100 goes
  // from 100/512 to 100/1024 if the height doubles.
  EXPECT_FLOAT_EQ(a.uvMax.y, static_cast<float>(a.atlasY + a.atlasH) / font->AtlasHeight());
  EXPECT_EQ(PeakCoverage(*font, a), 255);
  EXPECT_EQ(PeakCoverage(*font, font->GetGlyph(U'ž')), 255);
}

TEST(Font, MissingCodepointsShowAsQuestionMark) {
  auto font = test::GameFont();
  const Font::Glyph& q = font->GetGlyph(U'?');
  const Font::Glyph& missing = font->GetGlyph(U'\u4E2D');
  EXPECT_FALSE(font->HasGlyph(U'\u4E2D'));
  EXPECT_EQ(missing.uvMin, q.uvMin);
  EXPECT_FLOAT_EQ(missing.advance, q.advance);
  // A no-break space is still a gap, never a question mark.
  const Font::Glyph& nbsp = font->GetGlyph(U'\u00A0');
  EXPECT_FALSE(nbsp.visible);
  EXPECT_GT(nbsp.advance, 0.0f);
}

TEST(Font, MetricsScaleWithSizeAndKerningTightensPairs) {
  auto font = test::GameFont();
  EXPECT_GT(font->Ascent(32), 0.0f);
  EXPECT_LT(font->Descent(32), 0.0f);
  EXPECT_FLOAT_EQ(font->Ascent(64), 2 * font->Ascent(32));
  // Descent is negative, so subtracting it adds to the height: 40 - (-10) + 0 would give 50.
  EXPECT_FLOAT_EQ(font->LineHeight(40), font->Ascent(40) - font->Descent(40) + font->LineGap(40));
  EXPECT_FLOAT_EQ(font->Advance(U'W', 50), 2 * font->Advance(U'W', 25));
  EXPECT_LT(font->Kerning(U'A', U'V', 64), -1.0f);
  EXPECT_LT(font->Kerning(U'T', U'o', 64), -1.0f);
  EXPECT_FLOAT_EQ(font->Kerning(U'o', U'o', 64), 0.0f);
}

}  // namespace
