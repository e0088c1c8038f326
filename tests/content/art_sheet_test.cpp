// Contact sheet of every generated sprite, for looking at the art as a whole. Disabled by default;
// run with --gtest_also_run_disabled_tests --gtest_filter='ArtSheet.*' to write art_sheet.png into
// the working directory (or the path in SW_ART_SHEET).
#include "content/art/art.h"
#include "content/art/palette.h"
#include "platform/render/raster.h"
#include "platform/text/font.h"
#include "platform/text/test_font.h"
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace sw;
using Shape = Raster::Shape;

namespace {

// Box-filtered atlas lookup over the destination pixel's footprint, standing in for mipmapped sampling.
float SampleCoverage(const Image& atlas, Vector2 uv0, Vector2 uv1, int taps) {
  // Averages taps x taps points spread evenly over the footprint. With 2 taps they sit at 1/4 and
  // 3/4 of each side, so none falls on the border shared with the next pixel.
  float sum = 0;
  for (int j = 0; j < taps; ++j)
    for (int i = 0; i < taps; ++i) {
      float u = uv0.x + (uv1.x - uv0.x) * (i + 0.5f) / taps;
      float v = uv0.y + (uv1.y - uv0.y) * (j + 0.5f) / taps;
      // Texel centres lie at half-integers, hence the -0.5: atlas position 10.5 becomes x = 10
      // with fx = 0, which is texel 10 alone.
      float x = u * atlas.width - 0.5f, y = v * atlas.height - 0.5f;
      // At the atlas edge x can reach -0.5. Floor gives -1 and keeps fx within 0 to 1, where a
      // plain cast would round towards zero and make the weight negative.
      int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
      float fx = x - x0, fy = y - y0;
      auto a = [&](int px, int py) { return atlas.GetPixel(px, py).a; };
      sum += (a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx) * (1 - fy) +
             (a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx) * fy;
    }
  return sum / (taps * taps);
}

// Lays the text out once, then paints its quads pixel by pixel straight into the image. Pass 0 is
// the shadow and pass 1 the text itself, so without a shadow the loop starts at 1.
void DrawText(Image& img, Font& font, std::string_view text, Vector2 origin, const TextSettings& s, Color color,
              bool shadow = false) {
  TextLayout layout = TextLayout::Build(font, text, s);
  const Image& atlas = font.atlas();
  for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
    // Y points up, so a negative offset drops the shadow below the text: 4.32 pixels at size 72,
    // and never under 2, so small text keeps a visible one.
    Vector2 offset = pass == 0 ? Vector2(0, -std::max(2.0f, layout.fontSize * 0.06f)) : Vector2(0);
    // Light text takes its shadow from the dark text colour, since a darker shade of a near-white
    // would hardly show. Other text shades its own colour.
    Color c = pass == 0 ? Palette::Lip(color == Palette::TEXT_LIGHT ? Palette::TEXT_DARK : color) : color;
    if (pass == 0) c.a = 0.35f;
    for (const GlyphQuad& q : layout.quads) {
      Vector2 mn = origin + q.min + offset, mx = origin + q.max + offset;
      // Atlas texels per drawn pixel, measured across the width only. A glyph 40 texels wide drawn
      // over 16 pixels gives 2.5, so 3 taps a side; an enlarged glyph gets 1.
      float texelsPerPixel = (q.uvMax.x - q.uvMin.x) * atlas.width / std::max(mx.x - mn.x, 1e-3f);
      int taps = std::max(1, static_cast<int>(std::ceil(texelsPerPixel)));
      // Floor and ceil take in pixels the quad covers only in part, so soft glyph edges are not
      // cut off.
      for (int y = static_cast<int>(std::floor(mn.y)); y < static_cast<int>(std::ceil(mx.y)); ++y)
        for (int x = static_cast<int>(std::floor(mn.x)); x < static_cast<int>(std::ceil(mx.x)); ++x) {
          Vector2 a((x - mn.x) / (mx.x - mn.x), (y - mn.y) / (mx.y - mn.y));
          Vector2 b((x + 1 - mn.x) / (mx.x - mn.x), (y + 1 - mn.y) / (mx.y - mn.y));
          Vector2 uv0 = q.uvMin + (q.uvMax - q.uvMin) * a, uv1 = q.uvMin + (q.uvMax - q.uvMin) * b;
          float cov = SampleCoverage(atlas, uv0, uv1, taps);
          if (cov <= 0) continue;
          // Blends over what the image already holds, so neighbouring glyphs whose quads overlap
          // do not erase each other, and the text lands on top of its shadow.
          img.SetPixel(x, y, Raster::Over(Color(c.r, c.g, c.b, c.a * cov), img.GetPixel(x, y)));
        }
    }
  }
}

TextSettings Label(Vector2 size, float fontSize, TextAlignment align = TextAlignment::MiddleCenter) {
  TextSettings s;
  s.size = size;
  s.fontSize = fontSize;
  s.alignment = align;
  return s;
}

// Stretches a 9-sliced sprite to w x h the way the UI does, nearest-neighbour within each slice.
Image Sliced(const SlicedImage& s, int w, int h) {
  Image out(w, h);
  // Maps a destination coordinate to a source one. The first lo and last hi pixels are copied
  // unscaled, and the middle is stretched. With borders of 30, 240 to 600: 10 stays 10, 599
  // becomes 239, and 300 becomes 30 + 270 * 180 / 540 = 120.
  auto map = [](int d, int dstSize, int lo, int hi, int srcSize) {
    if (d < lo) return d;
    if (d >= dstSize - hi) return srcSize - (dstSize - d);
    int mid = srcSize - lo - hi, dmid = dstSize - lo - hi;
    return lo + (mid > 0 ? (d - lo) * mid / std::max(dmid, 1) : 0);
  };
  // Rows count from the bottom, so the bottom border is passed as the low one and the top border
  // as the high one.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.SetPixel(
          x, y,
          s.image.GetPixel(map(x, w, s.left, s.right, s.image.width), map(y, h, s.bottom, s.top, s.image.height)));
  return out;
}

TEST(ArtSheet, DISABLED_WriteContactSheet) {
  // The font is dereferenced from here on, so a missing one has to end the test at once.
  auto font = test::GameFont();
  ASSERT_NE(font, nullptr);
  const int W = 1440, H = 1940;
  Image sheet = Art::BackgroundGradient(W, H);
  // The raster draws into the sheet itself, so its shapes and the text from DrawText stack in call
  // order.
  Raster r(sheet);
  // Top edge of the next block. Each block draws downwards from it and then lowers it by its own
  // height plus a gap, so a taller block needs a larger step or the next one overlaps it.
  float y = H - 40;

  DrawText(sheet, *font, "Spoolwright", Vector2(0, y - 130), Label({W, 130}, 120), Palette::TEXT_DARK);
  y -= 200;

  // Buttons: real sizes as on a 1440-wide canvas, one stretched from a small slice.
  struct B {
    const char* label;
    Color color;
    int w;
  } buttons[] = {
      {"PLAY", Palette::PRIMARY, 460}, {"Shop", Palette::SECONDARY, 380}, {"Claim x3", Palette::SUCCESS, 420}};
  float x = 40;
  for (const B& b : buttons) {
    SlicedImage img = Art::RoundedButton(b.w, 170, 85, b.color);
    r.Blit(img.image, static_cast<int>(x), static_cast<int>(y - 170));
    // The label box is inset by shares of the slice borders, and its bottom is lifted more than
    // its top is lowered, which centres the text on the button's face instead of on the whole
    // picture.
    DrawText(sheet, *font, b.label, Vector2(x + img.left * 0.3f, y - 170 + img.bottom * 0.45f),
             Label({b.w - img.left * 0.6f, 170 - img.bottom * 0.45f - img.top * 0.3f}, 72), Palette::TEXT_LIGHT, true);
    x += b.w + 20;
  }
  y -= 200;
  SlicedImage small = Art::RoundedButton(240, 120, 28, Palette::GOLD);
  Image stretched = Sliced(small, 600, 150);
  r.Blit(stretched, 40, static_cast<int>(y - 150));
  DrawText(sheet, *font, "9-sliced 240x120 to 600x150", Vector2(40, y - 150 + 20), Label({600, 130}, 48),
           Palette::TEXT_DARK);
  for (int i = 0; i < 3; ++i) {
    SlicedImage round =
        Art::RoundedButton(150, 150, 75, i == 0 ? Palette::PRIMARY : (i == 1 ? Palette::SECONDARY : Palette::DISABLED));
    r.Blit(round.image, 680 + i * 170, static_cast<int>(y - 150));
    // 31 centres the 88-pixel glyph across the 150-pixel button; 40 sets it 9 pixels above the
    // middle.
    Image glyph = Art::Icon(i == 0 ? IconId::Settings : (i == 1 ? IconId::Home : IconId::Lock), 88);
    r.Blit(glyph, 680 + i * 170 + 31, static_cast<int>(y - 150 + 40));
  }
  y -= 190;

  // A popup card with body text.
  SlicedImage panel = Art::Panel(840, 460, 56);
  r.Blit(panel.image, 40, static_cast<int>(y - 460));
  DrawText(sheet, *font, "Level complete!", Vector2(80, y - 150), Label({760, 100}, 76), Palette::TEXT_DARK);
  DrawText(sheet, *font,
           "Hold your finger on the screen to spin the spool and wind the thread. Colours, stickers and "
           "a chest key come next — ★ × • … © ✓ é",
           Vector2(90, y - 430), Label({740, 270}, 40, TextAlignment::UpperLeft), Palette::TEXT_MUTED);
  // The middle star is 150 wide instead of 120, so it moves 15 left to stay centred between its
  // neighbours.
  for (int i = 0; i < 3; ++i)
    r.Blit(Art::ColorIcon(IconId::Star, i == 1 ? 150 : 120), 900 + i * 160 - (i == 1 ? 15 : 0),
           static_cast<int>(y - (i == 1 ? 190 : 170)));
  r.Blit(Art::ColorIcon(IconId::Coin, 120), 900, static_cast<int>(y - 340));
  DrawText(sheet, *font, "1,250", Vector2(1030, y - 340), Label({260, 120}, 72, TextAlignment::MiddleLeft),
           Palette::TEXT_DARK);
  r.Blit(Art::ColorIcon(IconId::Key, 120), 900, static_cast<int>(y - 470));
  r.Blit(Art::ColorIcon(IconId::Lock, 120), 1040, static_cast<int>(y - 470));
  r.Blit(Art::ColorIcon(IconId::Hand, 140), 1180, static_cast<int>(y - 480));
  // The hand icon reaches 480 below the top of this block, lower than the 460-pixel card, so the
  // step has to clear the hand.
  y -= 500;

  // Every icon: white on coral circles, on plum tiles, and small.
  const int cell = 140;
  // Ten to a row, with 44 pixels under each cell for the name. Icon 13 lands in column 3, row 1,
  // at x = 30 + 3 * 140 = 450.
  for (int i = 0; i < Art::ICON_COUNT; ++i) {
    int col = i % 10, row = i / 10;
    int cx = 30 + col * cell, cy = static_cast<int>(y) - (row + 1) * (cell + 44);
    Image disc = Art::Circle(124, i % 2 ? Palette::SECONDARY : Palette::PRIMARY);
    r.Blit(disc, cx, cy);
    r.Blit(Art::Icon(static_cast<IconId>(i), 96), cx + 14, cy + 14);
    DrawText(sheet, *font, Art::IconName(static_cast<IconId>(i)), Vector2(cx - 8, cy - 34), Label({140, 32}, 24),
             Palette::TEXT_DARK);
  }
  // Leaves room for two rows, so more than 20 icons would run into the dark tile below.
  y -= 2 * (cell + 44) + 44;
  r.Draw(Shape::RoundedRect(Vector2(30, y - 300), Vector2(W - 30, y), 30), Palette::TEXT_DARK);
  for (int i = 0; i < Art::ICON_COUNT; ++i) {
    int col = i % 10, row = i / 10;
    r.Blit(Art::Icon(static_cast<IconId>(i), 64), 60 + col * 136, static_cast<int>(y) - 100 - row * 100);
    // The small copy sits 14 pixels higher than the 64-pixel one, half the difference in size, so
    // both share a centre line.
    r.Blit(Art::Icon(static_cast<IconId>(i), 36), 140 + col * 136, static_cast<int>(y) - 86 - row * 100);
  }
  DrawText(sheet, *font, "Small text stays readable at 24 px: Settings • Sound • Vibration", Vector2(60, y - 290),
           Label({1300, 80}, 24, TextAlignment::MiddleLeft), Palette::TEXT_LIGHT);

  // Close-ups: every icon large on plum, and the colour versions on the background.
  const int big = 240;
  // A grid of 6 by 5 holds 30 cells, shared by the plain icons and the five colour ones after
  // them.
  Image icons = Art::BackgroundGradient(6 * big, 5 * big);
  Raster ri(icons);
  for (int i = 0; i < Art::ICON_COUNT; ++i) {
    // Y points up, so 4 - i / 6 fills the grid from the top row down.
    int cx = (i % 6) * big, cy = (4 - i / 6) * big;
    ri.Draw(Shape::RoundedRect(Vector2(cx + 8, cy + 8), Vector2(cx + big - 8, cy + big - 8), 28), Palette::TEXT_DARK);
    ri.Blit(Art::Icon(static_cast<IconId>(i), big - 40), cx + 20, cy + 20);
  }
  // The colour versions carry on in the cell after the last plain icon.
  int slot = Art::ICON_COUNT;
  for (IconId id : {IconId::Star, IconId::Coin, IconId::Key, IconId::Lock, IconId::Hand}) {
    int cx = (slot % 6) * big, cy = (4 - slot / 6) * big;
    ri.Blit(Art::ColorIcon(id, big - 20), cx + 10, cy + 10);
    ++slot;
  }

  const char* path = std::getenv("SW_ART_SHEET");
  // The other two pictures add their endings to this whole name, giving art_sheet.png.icons.png
  // and art_sheet.png.atlas.png by default.
  std::string base = path ? path : "art_sheet.png";
  ASSERT_TRUE(sheet.WritePng(base));
  ASSERT_TRUE(icons.WritePng(base + ".icons.png"));
  Image atlas(font->AtlasWidth(), font->AtlasHeight(), Palette::TEXT_DARK);
  Raster(atlas).Blit(font->atlas(), 0, 0);
  ASSERT_TRUE(atlas.WritePng(base + ".atlas.png"));
}

}  // namespace
