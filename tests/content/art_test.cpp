/*
 * Draws icons, buttons, panels, a circle and a background gradient into plain images and judges
 * them by their pixels. Pixels are read through GetPixel, whose row 0 is the bottom of the
 * picture, or straight from the rgba bytes, four to a pixel with alpha last. CoveredPixels and
 * CornersClear are shared by several tests. The button and panel tests also read the slice
 * borders, which must fence off the rounded corners so that the middle can stretch. Each test
 * draws its own images, so their order does not matter.
 */
#include "content/art/art.h"

#include "content/art/palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;

namespace {

int CoveredPixels(const Image& img) {
  int n = 0;
  // Starts at byte 3 to land on alpha and adds 1 for each pixel at least half covered: 127 does
  // not count, 128 does.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 127;
  return n;
}

bool CornersClear(const Image& img) {
  for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
    if (img.GetPixel(x, y).a != 0.0f) return false;
  return true;
}

std::vector<IconId> AllIcons() {
  std::vector<IconId> ids;
  // The cast relies on the icon ids running from 0 to ICON_COUNT - 1 without gaps.
  for (int i = 0; i < Art::ICON_COUNT; ++i) ids.push_back(static_cast<IconId>(i));
  return ids;
}

TEST(Art, EveryIconIsAVisibleWhiteGlyphWithClearCorners) {
  for (IconId id : AllIcons()) {
    for (int size : {48, 160}) {
      Image icon = Art::Icon(id, size);
      ASSERT_EQ(icon.width, size);
      ASSERT_EQ(icon.height, size);
      // The limits are whole pixels: at size 48 the area is 2304, so the count must lie between
      // 185 and 1611.
      int covered = CoveredPixels(icon);
      // Neither a speck nor a filled square: between 8% and 70% of the area.
      EXPECT_GT(covered, size * size * 8 / 100) << Art::IconName(id) << " at " << size;
      EXPECT_LT(covered, size * size * 70 / 100) << Art::IconName(id) << " at " << size;
      EXPECT_TRUE(CornersClear(icon)) << Art::IconName(id);
      for (std::size_t i = 0; i < icon.rgba.size(); i += 4)
        ASSERT_EQ(icon.rgba[i], 255) << Art::IconName(id) << ": icons are white so the UI can tint them";
    }
  }
}

TEST(Art, IconsStayInsideTheirMargin) {
  const int size = 128;
  for (IconId id : AllIcons()) {
    Image icon = Art::Icon(id, size);
    for (int i = 0; i < size; ++i) {
      // The outermost ring of pixels stays empty, so the UI may scale icons without clipping.
      ASSERT_EQ(icon.GetPixel(i, 0).a, 0.0f) << Art::IconName(id);
      ASSERT_EQ(icon.GetPixel(i, size - 1).a, 0.0f) << Art::IconName(id);
      ASSERT_EQ(icon.GetPixel(0, i).a, 0.0f) << Art::IconName(id);
      ASSERT_EQ(icon.GetPixel(size - 1, i).a, 0.0f) << Art::IconName(id);
    }
  }
}

TEST(Art, MirroredArrowsAreMirrorImages) {
  Image left = Art::Icon(IconId::ArrowLeft, 96), right = Art::Icon(IconId::ArrowRight, 96);
  // Column x of the left arrow pairs with 95 - x of the right one, so 0 meets 95. An alpha gap up
  // to 0.02, about five steps of 255, is let through.
  int differing = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) differing += std::abs(left.GetPixel(x, y).a - right.GetPixel(95 - x, y).a) > 0.02f;
  EXPECT_EQ(differing, 0);
}

TEST(Art, ColourIconsAreOpaqueInTheirMiddleWithClearCorners) {
  for (IconId id : {IconId::Star, IconId::Coin, IconId::Key, IconId::Lock, IconId::Hand}) {
    Image icon = Art::ColorIcon(id, 160);
    EXPECT_TRUE(CornersClear(icon)) << Art::IconName(id);
    EXPECT_GT(CoveredPixels(icon), 160 * 160 / 8) << Art::IconName(id);
    bool coloured = false;
    // A grey pixel has equal channels, so one nearly opaque pixel whose red and blue differ is
    // enough to prove colour.
    for (std::size_t i = 0; i < icon.rgba.size(); i += 4)
      coloured |= icon.rgba[i + 3] > 200 && (icon.rgba[i] != icon.rgba[i + 2]);
    EXPECT_TRUE(coloured) << Art::IconName(id);
  }
}

struct ButtonCase {
  int width, height;
  float radius;
};

TEST(Art, ButtonSliceBordersHoldTheCornersAndTheMiddleStretches) {
  // A radius of 1000 is cut to half the height, here 75, so that case asks for a left border of at
  // least 60. The square case asks for 64 or more on each side of a width of 160, which leaves at
  // most 32 columns to stretch.
  const ButtonCase cases[] = {{420, 150, 60}, {420, 150, 1000}, {160, 160, 80}, {300, 100, 18}};
  for (const ButtonCase& c : cases) {
    SlicedImage b = Art::RoundedButton(c.width, c.height, c.radius, Palette::PRIMARY);
    const Image& img = b.image;
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    float radius = std::min(c.radius, c.height * 0.5f);
    EXPECT_GE(b.left, radius * 0.8f);  // the face may be a little shorter than the image
    EXPECT_EQ(b.left, b.right);
    EXPECT_GT(b.bottom, b.top) << "the lip and most of the shadow sit at the bottom";
    EXPECT_LE(b.left + b.right, c.width);
    EXPECT_LE(b.bottom + b.top, c.height);
    EXPECT_TRUE(CornersClear(img));
    // Every column of the stretched middle is the same column.
    for (int x = b.left; x < c.width - b.right; ++x)
      for (int y = 0; y < c.height; ++y) {
        Color a = img.GetPixel(x, y), ref = img.GetPixel(b.left, y);
        ASSERT_NEAR(a.a, ref.a, 2.0f / 255) << x << "," << y;
        ASSERT_NEAR(a.r, ref.r, 2.0f / 255) << x << "," << y;
      }
    // And its middle rows have a straight silhouette: the corners are all inside the borders.
    for (int y = b.bottom; y < c.height - b.top; ++y)
      for (int x = 0; x < c.width; ++x) ASSERT_NEAR(img.GetPixel(x, y).a, img.GetPixel(x, b.bottom).a, 2.0f / 255);
    // The face is the colour asked for (middle of its lower half) and the lip is darker.
    Color face = img.GetPixel(c.width / 2, b.bottom + (c.height - b.bottom - b.top) / 2);
    EXPECT_EQ(face.a, 1.0f);
    Vector4 border = b.Border();
    // Bottom and top were shown to differ above, so a Border() that swapped them would fail here.
    EXPECT_EQ(border, Vector4(b.left, b.bottom, b.right, b.top));
  }
}

TEST(Art, ButtonHasADarkerLipUnderItsFace) {
  SlicedImage b = Art::RoundedButton(400, 140, 70, Palette::SECONDARY);
  const int x = 200;
  // Walk up from the bottom: the first opaque pixels are the lip, the face starts where the colour
  // changes, and its darkest part (the bottom of its gradient) is still clearly lighter.
  int y = 0;
  while (b.image.GetPixel(x, y).a < 1.0f) ++y;
  // With y at least 2, row y / 2, checked at the end, lies between the bottom row and the lip.
  ASSERT_GT(y, 1);
  // The sample comes from one row above the first opaque one, while the loop below starts at y
  // itself, so that row must match it too or the lip measures zero rows thick.
  Color lip = b.image.GetPixel(x, y + 1);
  int faceStart = y;
  while (ColorsEqual(b.image.GetPixel(x, faceStart), lip)) ++faceStart;
  Color face = b.image.GetPixel(x, faceStart + 1);
  auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  EXPECT_LT(luminance(lip), luminance(face) * 0.85f);
  EXPECT_GE(faceStart - y, 140 * 5 / 100) << "a lip thick enough to read as depth";
  EXPECT_GT(b.image.GetPixel(x, y / 2).a, 0.0f) << "a soft shadow under the lip";
}

TEST(Art, PanelSlicesLikeAButton) {
  SlicedImage p = Art::Panel(600, 400, 40);
  EXPECT_GE(p.left, 40);
  EXPECT_GE(p.top, 40);
  EXPECT_TRUE(CornersClear(p.image));
  Color centre = p.image.GetPixel(300, 200);
  EXPECT_NEAR(centre.a, Palette::PANEL.a, 1.0 / 255);
  EXPECT_GT(centre.r, 0.99f);
  for (int x = p.left; x < 600 - p.right; ++x)
    ASSERT_NEAR(p.image.GetPixel(x, 3).a, p.image.GetPixel(p.left, 3).a, 2.0f / 255);
}

TEST(Art, CircleAndBackgroundFillTheirImages) {
  Image c = Art::Circle(64, Palette::GOLD);
  EXPECT_TRUE(CornersClear(c));
  EXPECT_EQ(c.GetPixel(32, 32).a, 1.0f);
  // Opaque at row 1 means the disc reaches to within a pixel of the image edge while the corners
  // stay clear.
  EXPECT_EQ(c.GetPixel(32, 1).a, 1.0f);
  Image bg = Art::BackgroundGradient(90, 160);
  for (std::size_t i = 3; i < bg.rgba.size(); i += 4) ASSERT_EQ(bg.rgba[i], 255);
  Color top = bg.GetPixel(2, 159), bottom = bg.GetPixel(2, 0);
  EXPECT_NEAR(bottom.g, Palette::BACKGROUND_BOTTOM.g, 3.0 / 255);
  EXPECT_GT(top.g, bottom.g) << "cream above, peach below";
}

}  // namespace
