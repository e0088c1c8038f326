// The picture of a spool a player keeps: its size whatever the window's, the spool in the middle,
// the score's band and the game's name where they belong, and no picture when one of them cannot
// be drawn.
//
// SharePicture.DISABLED_WritePicture writes one to look at: run it with
// --gtest_also_run_disabled_tests --gtest_filter='SharePicture.*Write*' (share_picture.png in the
// working directory).
#include "content/gallery/share_picture.h"

#include "content/art/palette.h"
#include "content/primitives.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/text/font.h"
#include "platform/ui/ui.h"

#include "support/display_fixture.h"

#include <gtest/gtest.h>

using namespace sw;
using namespace sw::GalleryContent;

namespace {

/// Pixels of the picture inside a box given in fractions of its side (centre and size) that pass.
template <class Test>
int Count(const Image& img, Vector2 centre, Vector2 size, Test test) {
  const float s = static_cast<float>(img.width);
  int n = 0;
  for (int y = static_cast<int>((centre.y - size.y / 2) * s); y < static_cast<int>((centre.y + size.y / 2) * s); ++y)
    for (int x = static_cast<int>((centre.x - size.x / 2) * s); x < static_cast<int>((centre.x + size.x / 2) * s); ++x)
      n += test(img.GetPixel(x, y)) ? 1 : 0;
  return n;
}

bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class SharePicture : public test::EngineWithDisplay {
 protected:
  void Start(std::unique_ptr<Display> d) {
    EngineWithDisplay::Start(std::move(d));
    font = Font::LoadFile(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
    UI::SetDefaultFont(font);
  }
  void TearDown() override {
    UI::SetDefaultFont(nullptr);
    SceneRenderer::SetDevice(nullptr);
    EngineWithDisplay::TearDown();
  }
  /// A tall green spool-like body standing in the scene, far from the origin, as the gallery's do.
  std::vector<Renderer*> Spool() {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition({3, 1.5f, -2});
    // Turned on end: the lathe's axis is its local X.
    go->transform()->SetEulerAngles({0, 0, 90});
    auto mesh = LatheMesh({{-0.5f, 0}, {-0.5f, 0.12f, true}, {0.5f, 0.12f, true}, {0.5f, 0}}, {24});
    auto material = std::make_shared<Material>("Standard");
    material->SetColor("_Color", SPOOL_COLOR);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = material;
    return {renderer};
  }
  static constexpr Color SPOOL_COLOR = Color::Hex(0x20C040);
  std::shared_ptr<Font> font;
};

bool IsSpool(const Color& c) { return c.g > 0.3f && c.g > c.r * 1.6f && c.g > c.b * 1.6f; }

}  // namespace

TEST(ShareCaption, ReadsLevelScoreTruncated) {
  EXPECT_EQ(CaptionLine({4, 0.689f, 2}), "LEVEL 4 \u00B7 68%");
  EXPECT_EQ(CaptionLine({1, 1.0f, 3}), "LEVEL 1 \u00B7 100%");
  EXPECT_EQ(CaptionLine({12, 0.999f, 3}, false), "LEVEL 12 - 99%");
}

TEST_F(SharePicture, IsASquareOfTheAskedSideWithTheSpoolInTheMiddleAndItsCaption) {
  Start(Display::CreateHeadless(64, 64));
  if (!display) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  ASSERT_NE(font, nullptr);
  const std::vector<Renderer*> spool = Spool();
  for (int side : {256, 1024}) {
    SCOPED_TRACE(side);
    const Image noStars = RenderSharePicture(spool, {4, 0.68f, 0}, side);
    const Image allStars = RenderSharePicture(spool, {4, 0.68f, 3}, side);
    ASSERT_EQ(noStars.width, side) << "the window is 64 pixels: the picture does not follow it";
    ASSERT_EQ(noStars.height, side);
    for (std::size_t i = 3; i < noStars.rgba.size(); i += 4) ASSERT_EQ(noStars.rgba[i], 255) << "opaque";

    // The spool fills the middle of its square, top to bottom, and nothing of it is outside.
    const Vector2 spoolCentre{ShareLayout::SPOOL_CENTER_X, ShareLayout::SPOOL_CENTER_Y};
    EXPECT_TRUE(IsSpool(noStars.GetPixel(side / 2, static_cast<int>(spoolCentre.y * side))));
    const float spoolSide = ShareLayout::SPOOL_SIDE;
    const int inColumn = Count(noStars, spoolCentre, {0.02f, spoolSide}, IsSpool);
    const int columnPixels = static_cast<int>(0.02f * side) * static_cast<int>(spoolSide * side);
    EXPECT_GT(inColumn, columnPixels * 8 / 10) << "the spool stands the square's height";
    EXPECT_EQ(Count(noStars, {0.5f, 0.5f}, {1, 1}, IsSpool),
              Count(noStars, spoolCentre, {spoolSide, spoolSide}, IsSpool));
    EXPECT_FALSE(IsSpool(noStars.GetPixel(side / 10, static_cast<int>(spoolCentre.y * side))));

    // The band: coral with white letters in it; the name: plum letters at the top.
    const Vector2 band{0.5f, ShareLayout::BAND_CENTER_Y}, bandSize{ShareLayout::BAND_WIDTH, ShareLayout::BAND_HEIGHT};
    const int bandArea = static_cast<int>(bandSize.x * side) * static_cast<int>(bandSize.y * side);
    EXPECT_GT(Count(noStars, band, bandSize, [](const Color& c) { return Near(c, Palette::PRIMARY, 0.12f); }),
              bandArea / 3);
    const int letters =
        Count(noStars, band, bandSize * 0.8f, [](const Color& c) { return Near(c, Palette::TEXT_LIGHT); });
    EXPECT_GT(letters, bandArea / 30) << "the caption's letters";
    EXPECT_LT(letters, bandArea / 2);
    const Vector2 title{0.5f, ShareLayout::TITLE_CENTER_Y}, titleSize{0.8f, 0.1f};
    EXPECT_GT(Count(noStars, title, titleSize, [](const Color& c) { return Near(c, Palette::TEXT_DARK, 0.12f); }),
              side * side / 400);
    // Nowhere else is there text of the title's colour: the backdrop is warm and light.
    EXPECT_EQ(
        Count(noStars, {0.5f, 0.5f}, {0.9f, 0.2f}, [](const Color& c) { return Near(c, Palette::TEXT_DARK, 0.12f); }),
        0);

    // The stars: gold only when earned.
    const Vector2 stars{0.5f, ShareLayout::STARS_CENTER_Y},
        starsSize{ShareLayout::STAR_SIDE * 3.4f, ShareLayout::STAR_SIDE * 1.4f};
    auto gold = [](const Color& c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.35f; };
    EXPECT_EQ(Count(noStars, stars, starsSize, gold), 0);
    EXPECT_GT(Count(allStars, stars, starsSize, gold), side * side / 1000);
  }
}

TEST_F(SharePicture, IsNotMadeWithoutItsSpoolOrItsText) {
  Start(Display::CreateHeadless(64, 64));
  if (!display) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  std::vector<Renderer*> spool = Spool();
  EXPECT_FALSE(RenderSharePicture(spool, {1, 0.5f, 1}, 128).Empty()) << "the cases below fail for their reason only";
  EXPECT_TRUE(RenderSharePicture({}, {1, 0.5f, 1}, 128).Empty()) << "nothing to draw";
  EXPECT_TRUE(RenderSharePicture(spool, {1, 0.5f, 1}, 63).Empty()) << "too small";
  UI::SetDefaultFont(nullptr);
  EXPECT_TRUE(RenderSharePicture(spool, {1, 0.5f, 1}, 128).Empty()) << "no font for the caption";
  UI::SetDefaultFont(font);
  spool[0]->gameObject()->SetActive(false);
  EXPECT_TRUE(RenderSharePicture(spool, {1, 0.5f, 1}, 128).Empty()) << "a hidden spool draws nothing";
}

// The null device draws nothing: a picture of the backdrop alone would be no picture of the spool.
TEST_F(SharePicture, IsNotMadeOnTheNullDevice) {
  Start(Display::CreateNull(64, 64));
  EXPECT_TRUE(RenderSharePicture(Spool(), {1, 0.5f, 1}, 128).Empty());
}

TEST_F(SharePicture, DISABLED_WritePicture) {
  Start(Display::CreateHeadless(64, 64));
  if (!display) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  ASSERT_TRUE(RenderSharePicture(Spool(), {4, 0.68f, 2}).WritePng("share_picture.png"));
}
