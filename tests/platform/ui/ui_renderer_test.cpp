/*
 * Checks how active images become vertices, batches, draw calls and finally pixels. Most tests
 * call Build, which needs only a screen size, and then read the renderer's static vertex list; the
 * batching and pixel tests call Render with a device whose pass has already begun. Build and
 * Render leave their results in shared static state, so a test must read vertices, batches and
 * statistics before the next build replaces them. An image contributes four vertices, in drawing
 * order, which is how the tests tell one image from another.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/render/display.h"
#include "platform/render/render_test_support.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_test_support.h"

using namespace sw;
using namespace sw::test;

namespace {

class UIRendererTest : public UITest {
 protected:
  // Each call makes a new texture, so two images share a batch only when they are given the same
  // sprite, not merely similar ones.
  static std::shared_ptr<Sprite> MakeSprite() {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture2D>(4, 4);
    return s;
  }
  // Gives the smallest rectangle around a run of vertices. The n-th drawn image, counted from 0,
  // is BoundsOf(4 * n, 4). The first vertex is read before the loop, so it must exist; the tests
  // assert the vertex count beforehand.
  static Rect BoundsOf(std::uint32_t firstVertex, std::uint32_t count) {
    const auto& v = UIRenderer::Vertices();
    Vector2 lo = v[firstVertex].position, hi = lo;
    for (std::uint32_t i = firstVertex; i < firstVertex + count; ++i) {
      lo = glm::min(lo, v[i].position);
      hi = glm::max(hi, v[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

TEST_F(UIRendererTest, UIRenderer_PlacesGeometryInScreenPixels) {
  UIImage* img = Image("Box", {100, 200, 400, 800});
  img->transform()->SetLocalScale({0.5f, 0.5f, 1});  // around its bottom-left pivot
  UIRenderer::Build(1080, 1920);
  ASSERT_EQ(UIRenderer::Vertices().size(), 4u);
  // Half scale about the bottom-left corner keeps (100, 200) and leaves 200 × 400 units; times
  // 0.75 that is (75, 150) and 150 × 300 pixels.
  EXPECT_TRUE(RectNear(BoundsOf(0, 4), {75, 150, 150, 300}));
}

TEST_F(UIRendererTest, UIRenderer_BatchesRunsThatShareATexture) {
  auto sprite = MakeSprite();
  Image("Solid1", {0, 0, 10, 10});
  Image("Solid2", {20, 0, 10, 10});
  Image("Solid3", {40, 0, 10, 10});
  Image("Sprite1", {60, 0, 10, 10})->sprite = sprite;
  Image("Sprite2", {80, 0, 10, 10})->sprite = sprite;
  // Solid4 has the same missing texture as the first three but cannot join their batch, because
  // the sprites are drawn in between and the order must hold.
  Image("Solid4", {100, 0, 10, 10});
  Image("Hidden", {120, 0, 10, 10})->gameObject()->SetActive(false);

  auto display = Display::CreateNull(1080, 1920);
  GraphicsDevice& device = display->Device();
  device.BeginPass(nullptr);
  UIRenderer::Render(device, 1080, 1920);

  const UIRenderStats& stats = UIRenderer::LastStats();
  // Seven images exist, but the inactive one is not counted. Six quads of two triangles give the
  // 12 triangles below, and the first batch's three quads give its 12 vertices.
  EXPECT_EQ(stats.graphics, 6);
  EXPECT_EQ(stats.quads, 6);
  EXPECT_EQ(stats.batches, 3);
  EXPECT_EQ(device.FrameStats().drawCalls, 3);
  EXPECT_EQ(device.FrameStats().triangles, 12u);
  const auto& batches = UIRenderer::Batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].texture, nullptr);
  EXPECT_EQ(batches[0].vertexCount, 12u);
  EXPECT_EQ(batches[1].texture, sprite->texture.get());
  EXPECT_EQ(batches[2].texture, nullptr);
  // Indices count from each batch's first vertex.
  for (const auto& b : batches)
    for (std::uint32_t i = 0; i < b.indexCount; ++i) EXPECT_LT(UIRenderer::Indices()[b.firstIndex + i], b.vertexCount);
}

TEST_F(UIRendererTest, UIRenderer_DrawsCanvasesBySortingOrderThenDepthFirst) {
  // The overlay's image is made before the others, so its last place in the vertex list comes from
  // the sorting order and not from creation order.
  GameObject* overlay = MakeCanvas("Overlay", 1);
  Image(overlay->transform(), "OnTop", {0, 0, 10, 10});
  UIImage* parent = Image("Parent", {100, 0, 100, 100});
  Image(parent->transform(), "Child", {0, 0, 50, 50});
  Image("Sibling", {300, 0, 10, 10});
  UIRenderer::Build(1080, 1920);
  ASSERT_EQ(UIRenderer::Vertices().size(), 16u);
  EXPECT_TRUE(RectNear(BoundsOf(0, 4), {75, 0, 75, 75}));        // Parent
  EXPECT_TRUE(RectNear(BoundsOf(4, 4), {75, 0, 37.5f, 37.5f}));  // its child, over it
  EXPECT_TRUE(RectNear(BoundsOf(8, 4), {225, 0, 7.5f, 7.5f}));   // the later sibling
  EXPECT_TRUE(RectNear(BoundsOf(12, 4), {0, 0, 7.5f, 7.5f}));    // the higher canvas, last
}

TEST_F(UIRendererTest, UIRenderer_MultipliesTheFadesOfEverythingAbove) {
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  RT(panel)->Stretch();
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  UIImage* card = Image(panel->transform(), "Card", {0, 0, 100, 100});
  card->alpha = 0.5f;
  UIImage* label = Image(card->transform(), "Dot", {0, 0, 10, 10}, Color(1, 1, 1, 0.8f));
  label->tint = Color(0.5f, 0.5f, 0.5f, 1);
  UIRenderer::Build(1080, 1920);
  ASSERT_EQ(UIRenderer::Vertices().size(), 8u);
  // The card is drawn first: the group's 0.5 times the card's own 0.5 gives 0.25. The panel has no
  // graphic and adds no vertices, so the dot starts at vertex 4.
  EXPECT_FLOAT_EQ(UIRenderer::Vertices()[0].color.a, 0.25f);
  const Color dot = UIRenderer::Vertices()[4].color;
  EXPECT_FLOAT_EQ(dot.a, 0.8f * 0.25f);
  // The tint scales the colour, 1 × 0.5, while the fades touch alpha alone: red is not multiplied
  // by 0.25.
  EXPECT_FLOAT_EQ(dot.r, 0.5f);
  // The inherited part leaves out the 0.8 of the dot's own colour.
  EXPECT_FLOAT_EQ(label->InheritedAlpha(), 0.25f);

  group->alpha = 0;  // faded out: nothing to draw
  EXPECT_EQ(UIRenderer::Build(1080, 1920).graphics, 0);
}

TEST_F(UIRendererTest, UIRenderer_SkipsClearGraphicsThatStillCatchTouches) {
  UIImage* surface = Image("TouchSurface", {0, 0, 1080, 1920}, Color::Clear());
  UIImage* dot = Image("Dot", {500, 900, 10, 10});
  UIRenderer::Build(1080, 1920);
  EXPECT_EQ(UIRenderer::LastStats().graphics, 1);
  ASSERT_EQ(UIRenderer::Vertices().size(), 4u);
  // RaycastTop takes screen pixels, so the dot's rectangle is fetched in pixels too. Point (20,
  // 20) is inside the surface but far from the dot, which starts at pixel (375, 675).
  const Rect dotOnScreen = dot->rectTransform()->ScreenRect();
  EXPECT_TRUE(RectNear(BoundsOf(0, 4), dotOnScreen)) << "only the dot is drawn";
  EXPECT_EQ(EventSystem::RaycastTop({20, 20}), surface) << "the clear surface still catches touches";
  EXPECT_EQ(EventSystem::RaycastTop(dotOnScreen.center()), dot);

  surface->tint = Color(1, 1, 1, 0.5f);  // a colour with any alpha left draws again
  surface->color = Color(0, 0, 0, 0.2f);
  EXPECT_EQ(UIRenderer::Build(1080, 1920).graphics, 2);
}

// Real pixels through headless EGL: a solid image lands exactly on its screen rect.
TEST_F(UIRendererTest, UIRenderer_SolidImageLandsOnItsPixels) {
  auto display = Display::CreateHeadless(216, 384);
  if (!display) GTEST_SKIP() << "headless EGL is not available here";
  // The fixture has already set 1080 × 1920, so the screen must be changed to match this display;
  // 216 / 1440 gives the factor 0.15.
  Screen::SetSize(216, 384);  // scale factor 0.15
  UIImage* img = Image("Red", {200, 400, 400, 200}, Color(1, 0, 0, 1));
  UIImage* half = Image("HalfGreen", {200, 1000, 400, 200}, Color(0, 1, 0, 1));
  half->alpha = 0.5f;
  (void)img;

  GraphicsDevice& device = display->Device();
  device.BeginPass(nullptr);
  device.Clear(true, true, Color::Black());
  UIRenderer::Render(device, 216, 384);
  // The qualifier is needed because inside the fixture a plain Image names its helper method.
  sw::Image pixels = device.ReadPixels(0, 0, 216, 384);

  // Red covers pixels [30, 90) × [60, 90).
  EXPECT_TRUE(PixelIs(pixels, 30, 60, Color(1, 0, 0, 1)));
  EXPECT_TRUE(PixelIs(pixels, 89, 89, Color(1, 0, 0, 1)));
  EXPECT_TRUE(PixelIs(pixels, 60, 75, Color(1, 0, 0, 1)));
  // These four probes are the first pixels outside each edge, so a shift of one pixel in either
  // direction fails the test.
  EXPECT_TRUE(PixelIs(pixels, 29, 75, Color::Black()));
  EXPECT_TRUE(PixelIs(pixels, 90, 75, Color::Black()));
  EXPECT_TRUE(PixelIs(pixels, 60, 59, Color::Black()));
  EXPECT_TRUE(PixelIs(pixels, 60, 90, Color::Black()));
  // Half-faded green over black, at [30, 90) × [150, 180).
  const Color g = pixels.GetPixel(60, 165);
  // Green at alpha 0.5 over black blends to 1 × 0.5 + 0 × 0.5; the tolerance of 0.02 is about five
  // steps of an 8-bit channel.
  EXPECT_NEAR(g.g, 0.5f, 0.02f);
  EXPECT_NEAR(g.r, 0.0f, 0.02f);
  display->Present();
}

}  // namespace
