/*
 * Checks the vertices, texture coordinates and texture choice of images in their plain, filled,
 * sliced and aspect-preserving forms, and of raw images. The fixture's MakeImage gives a rect of
 * known size, MakeSprite a sprite covering a whole blank texture, and Mesh collects the geometry
 * without drawing it. Results are compared with shapes worked out by hand in local units, whose
 * origin is the pivot. Settings are plain fields written just before the mesh is built, so a
 * single image can serve many cases.
 */
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_test_support.h"

#include <algorithm>
#include <set>

using namespace sw;
using namespace sw::test;

namespace {

class UIImageTest : public UITest {
 protected:
  // 200 × 100 units, centred pivot: the local rect is {-100, -50, 200, 100}.
  UIImage* MakeImage() {
    GameObject* go = CreateUIObject("Image", canvas->transform());
    RT(go)->SetSizeDelta({200, 100});
    return go->AddComponent<UIImage>();
  }
  static UIGeometry Mesh(UIImage& img) {
    UIGeometry g;
    img.PopulateMesh(g);
    return g;
  }
  // The border is in pixels and ppu converts it to units; the defaults give no border and one
  // pixel per unit.
  static std::shared_ptr<Sprite> MakeSprite(int w, int h, Vector4 border = Vector4(0), float ppu = 1) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture2D>(w, h);
    s->rect = {0, 0, float(w), float(h)};
    s->border = border;
    s->pixelsPerUnit = ppu;
    return s;
  }
};

// For horizontal fills origin 0 is the left and 1 the right, and for vertical ones 0 is the bottom
// and 1 the top. Radial origins run 0 bottom, 1 right, 2 top.
struct FillCase {
  UIImage::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Rect bounds;  // empty: no geometry
};

TEST_F(UIImageTest, UIImage_FilledGeometryCoversTheFilledShare) {
  using M = UIImage::FillMethod;
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0.0f, {}},
      {M::Horizontal, 0, true, 0.5f, {-100, -50, 100, 100}},
      {M::Horizontal, 1, true, 0.5f, {0, -50, 100, 100}},
      {M::Horizontal, 0, true, 1.0f, {-100, -50, 200, 100}},
      {M::Vertical, 0, true, 0.0f, {}},
      {M::Vertical, 0, true, 0.5f, {-100, -50, 200, 50}},
      {M::Vertical, 1, true, 0.5f, {-100, 0, 200, 50}},
      {M::Vertical, 0, true, 1.0f, {-100, -50, 200, 100}},
      {M::Radial360, 0, true, 0.0f, {}},
      {M::Radial360, 0, true, 0.25f, {-100, -50, 100, 50}},  // from six o'clock round to nine
      {M::Radial360, 0, true, 0.5f, {-100, -50, 100, 100}},  // the left half
      {M::Radial360, 0, false, 0.5f, {0, -50, 100, 100}},    // counter-clockwise: the right half
      {M::Radial360, 2, true, 0.5f, {0, -50, 100, 100}},     // from twelve o'clock: the right half
      {M::Radial360, 1, true, 0.5f, {-100, -50, 200, 50}},   // from three o'clock: the bottom half
      {M::Radial360, 0, true, 1.0f, {-100, -50, 200, 100}},
  };
  UIImage* img = MakeImage();
  img->type = UIImage::Type::Filled;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin << " cw " << c.clockwise
                                    << " amount " << c.amount);
    // The same image serves all the cases, so every fill setting is written each time and nothing
    // carries over.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UIGeometry g = Mesh(*img);
    // An empty expected rect stands for an amount of 0, which must yield no geometry at all and
    // not a flat sliver. Bounds of an empty mesh are not compared.
    if (c.bounds.width == 0) {
      EXPECT_TRUE(g.Empty());
      continue;
    }
    EXPECT_TRUE(RectNear(g.Bounds(), c.bounds, 1e-3f));
    EXPECT_EQ(g.indices.size() % 3, 0u);
  }
}

TEST_F(UIImageTest, UIImage_RadialFillAreaGrowsWithTheAmount) {
  UIImage* img = MakeImage();
  img->type = UIImage::Type::Filled;
  img->fillMethod = UIImage::FillMethod::Radial360;
  // Sums the areas of the triangles as half the cross product of two edges. The absolute value
  // makes the winding order irrelevant, and overlapping triangles would show up as too large a
  // sum.
  auto area = [&](float amount) {
    img->fillAmount = amount;
    UIGeometry g = Mesh(*img);
    float sum = 0;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
      Vector2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
              c = g.vertices[g.indices[i + 2]].position;
      sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
  };
  EXPECT_NEAR(area(0.5f), 10000, 1);
  EXPECT_NEAR(area(1.0f), 20000, 1);
  // The sweep runs as if the rect were a square stretched to 200 by 100. An eighth from the bottom
  // middle therefore reaches the corner: a triangle 100 wide and 50 high, 2500 units. True angles
  // would give only 1250.
  EXPECT_NEAR(area(0.125f), 2500, 1);  // the eighth that ends on a corner
  // Past the first quarter, a small step in the amount must still add area.
  EXPECT_LT(area(0.3f), area(0.31f));
}

TEST_F(UIImageTest, UIImage_FilledUvsFollowTheCut) {
  UIImage* img = MakeImage();
  img->sprite = MakeSprite(64, 64);
  img->type = UIImage::Type::Filled;
  img->fillAmount = 0.5f;
  UIGeometry g = Mesh(*img);
  float maxU = 0;
  for (auto& v : g.vertices) maxU = std::max(maxU, v.uv.x);
  // Half the sprite is cut off, not squeezed into half the space, so u ends at 0.5 and not at 1.
  EXPECT_NEAR(maxU, 0.5f, 1e-5);
}

TEST_F(UIImageTest, UIImage_WithoutASpriteIsOneSolidQuad) {
  UIImage* img = MakeImage();
  img->color = Color(1, 0, 0, 0.5f);
  UIGeometry g = Mesh(*img);
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.indices.size(), 6u);
  EXPECT_TRUE(RectNear(g.Bounds(), {-100, -50, 200, 100}));
  EXPECT_EQ(g.vertices[0].color, Color(1, 0, 0, 0.5f));
  // There is no texture to sample, so the vertex colour alone gives the look.
  EXPECT_EQ(img->mainTexture(), nullptr);
}

TEST_F(UIImageTest, UIImage_OverrideSpriteWins) {
  UIImage* img = MakeImage();
  img->sprite = MakeSprite(64, 64);
  auto swapped = MakeSprite(32, 32);
  // Only 16 of 32 pixels across are used, so u must end at 0.5. The image's own sprite would give
  // 1, which shows whose rect is used.
  swapped->rect = {0, 0, 16, 32};  // the left half of its texture
  img->overrideSprite = swapped;
  EXPECT_EQ(img->mainTexture(), swapped->texture.get());
  UIGeometry g = Mesh(*img);
  float maxU = 0;
  for (auto& v : g.vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.5f, 1e-5);
  img->overrideSprite = nullptr;
  EXPECT_EQ(img->mainTexture(), img->sprite->texture.get());
}

TEST_F(UIImageTest, UIImage_SlicedKeepsItsBordersAtSpriteSize) {
  UIImage* img = MakeImage();
  // 60-pixel texture with 20-pixel borders, drawn at 2 pixels per unit: borders of 10 units.
  img->sprite = MakeSprite(60, 60, Vector4(20), 2.0f);
  img->type = UIImage::Type::Sliced;
  UIGeometry g = Mesh(*img);
  // Three columns by three rows make nine quads of two triangles.
  EXPECT_EQ(g.indices.size(), 9u * 6u);
  EXPECT_TRUE(RectNear(g.Bounds(), {-100, -50, 200, 100}));
  // Sets drop the duplicates of shared grid lines and sort the rest, leaving one value per column
  // line.
  std::set<float> xs, us;
  for (auto& v : g.vertices) {
    xs.insert(v.position.x);
    us.insert(v.uv.x);
  }
  // The 20-pixel border at 2 pixels per unit is 10 units, so the inner lines are 10 in from either
  // end.
  EXPECT_THAT(xs, testing::ElementsAre(-100, -90, 90, 100));
  EXPECT_EQ(us.size(), 4u);
  // Texture coordinates ignore pixels per unit: the second line is at 20 of 60 pixels, a third of
  // the way.
  EXPECT_NEAR(*std::next(us.begin()), 20.0f / 60.0f, 1e-5);

  // Narrower than both borders together: the borders share what there is.
  RT(img)->SetSizeDelta({10, 100});
  g = Mesh(*img);
  xs.clear();
  for (auto& v : g.vertices) xs.insert(v.position.x);
  // Two borders of 10 need 20 units but only 10 are there, so each shrinks to 5. They meet at 0,
  // and the middle column has no width left.
  EXPECT_THAT(xs, testing::ElementsAre(-5, 0, 5));
}

TEST_F(UIImageTest, UIImage_PreserveAspectFitsTheSpriteInsideTheRect) {
  UIImage* img = MakeImage();  // 200 × 100
  img->sprite = MakeSprite(50, 50);
  img->preserveAspect = true;
  // The height of 100 is the tighter limit for a square sprite, which leaves 100 spare units of
  // width, split evenly by the centred pivot.
  EXPECT_TRUE(RectNear(Mesh(*img).Bounds(), {-50, -50, 100, 100}));
  RT(img)->SetPivot({0, 0.5f});  // the spare width goes to the side away from the pivot
  EXPECT_TRUE(RectNear(Mesh(*img).Bounds(), {0, -50, 100, 100}));
}

TEST_F(UIImageTest, RawImage_ShowsItsUvRectOfTheRenderTextureFirst) {
  GameObject* go = CreateUIObject("Target", canvas->transform());
  auto* raw = go->AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture2D>(8, 8);
  EXPECT_EQ(raw->mainTexture(), raw->texture.get());
  raw->renderTexture = std::make_shared<RenderTexture>(16, 16);
  // The plain texture is still set, so this shows that the render texture takes precedence.
  EXPECT_EQ(raw->mainTexture(), raw->renderTexture.get());
  raw->uvRect = {0.25f, 0.5f, 0.5f, 0.5f};
  UIGeometry g;
  raw->PopulateMesh(g);
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.vertices[0].uv, Vector2(0.25f, 0.5f));
  // Vertex 2 is opposite vertex 0, so it carries the origin of the uv rect plus its size: 0.25 +
  // 0.5 and 0.5 + 0.5.
  EXPECT_EQ(g.vertices[2].uv, Vector2(0.75f, 1.0f));
}

}  // namespace
