// Real pixels from the GL ES device on a headless EGL context: what lands where, in which colour.
#include "platform/render/display.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include "platform/render/render_test_support.h"
#include "support/headless_display_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

using namespace sw;
using test::PixelIs;

namespace {

// Draws small scenes on the GL ES device, reads the target back and compares chosen pixels with
// colours worked out by hand. A typical test builds a mesh and a material, draws them with the
// camera's matrices, then asks the same camera which pixel a world position falls on. The
// parameterized fixtures derive from HeadlessRender and pair it with a struct of inputs and
// expected colours. The device is shared state: viewport, bound target and size persist between
// calls, so a test that changes them and draws again must set them itself.
constexpr int WIDTH = 96;
constexpr int HEIGHT = 160;
const Color CLEAR = Color::Hex(0x1A1A4C);  // whole bytes, so exact comparisons hold

// Tests that never call Clear still expect untouched pixels to be CLEAR, so the colour handed to
// the base class is part of what they check.
class HeadlessRender : public test::HeadlessDisplaySuite<WIDTH, HEIGHT> {
 protected:
  HeadlessRender() : HeadlessDisplaySuite(CLEAR) {}

  // Reads whichever target is bound now, at its present size, so it also follows a switch to a
  // render texture.
  static Image ReadAll() { return Device().ReadPixels(0, 0, Device().TargetWidth(), Device().TargetHeight()); }

  // Point filtering keeps the two halves flat: u below 0.5 gives the left colour and u above it
  // the right one. Blending between the texels would spoil the near-exact comparisons made on
  // them.
  static std::shared_ptr<Texture2D> TwoTexels(const Color& left, const Color& right) {
    Image img(2, 1);
    img.SetPixel(0, 0, left);
    img.SetPixel(1, 0, right);
    auto texture = std::make_shared<Texture2D>(std::move(img));
    texture->SetFilterMode(FilterMode::Point);
    return texture;
  }

  // Built for the same size as the backbuffer, so that Pixel and the drawn picture agree on where
  // a world position lands.
  test::TestCamera camera_{WIDTH, HEIGHT};
  // Unlit materials are drawn with this default light, as DrawMesh takes one in any case; tests
  // about lighting build their own.
  LightInfo light_;
};

Matrix4x4 At(const Vector3& position) { return glm::translate(Matrix4x4(1.0f), position); }

}  // namespace

TEST_F(HeadlessRender, CubeLandsWhereItsProjectionSays) {
  auto cube = test::MakeCubeMesh(1.0f);
  Material material("Unlit");
  const Color green{0.2f, 0.6f, 0.4f, 1.0f};
  material.SetColor("_Color", green);
  const Vector3 position{0.8f, 0.6f, 0.0f};
  Device().DrawMesh(*cube, material, nullptr, At(position), camera_.view, camera_.proj, light_);
  Image img = ReadAll();

  // Projects the centre of the front face, half a unit nearer than the cube's own centre: under
  // perspective the two depths land on different pixels.
  const glm::ivec2 center = camera_.Pixel(position + Vector3(0, 0, 0.5f));
  EXPECT_TRUE(PixelIs(img, center.x, center.y, green, 1));
  // The camera sits left of and below the cube, so the front face's right and top edges are
  // its outline.
  const glm::ivec2 right = camera_.Pixel(position + Vector3(0.5f, 0, 0.5f));
  // The checks below stand two pixels to either side of each edge, which leaves room for rounding
  // but still catches a cube that is shifted or wrongly sized.
  const glm::ivec2 top = camera_.Pixel(position + Vector3(0, 0.5f, 0.5f));
  EXPECT_TRUE(PixelIs(img, right.x - 2, center.y, green, 1));
  EXPECT_TRUE(PixelIs(img, right.x + 2, center.y, CLEAR, 1));
  EXPECT_TRUE(PixelIs(img, center.x, top.y - 2, green, 1));
  EXPECT_TRUE(PixelIs(img, center.x, top.y + 2, CLEAR, 1));
  EXPECT_TRUE(PixelIs(img, 3, 3, CLEAR, 1));
  EXPECT_TRUE(PixelIs(img, WIDTH - 3, 3, CLEAR, 1));
}

TEST_F(HeadlessRender, TrilinearPicturesFadeToTheirAverageWhenShrunkAndFollowNewPixels) {
  // A one-texel checkerboard seen many texels to a pixel: its smaller copies are grey.
  Image checker(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
  auto texture = std::make_shared<Texture2D>(checker);
  // This mode brings in the smaller copies. Half the texels are white and half black, so a copy
  // averaged down far enough is 0.5 in each channel.
  texture->SetFilterMode(FilterMode::Trilinear);
  Material material("Unlit");
  material.SetTexture("_MainTex", texture);
  auto quad = test::MakeQuadMesh(0.35f);  // about a tenth of the view across
  const glm::ivec2 p = camera_.Pixel({0, 0, 0});
  // Clears first, so that each picture holds this draw alone and the second one cannot show what
  // is left of the first.
  auto draw = [&] {
    Device().Clear(true, true, CLEAR);
    Device().DrawMesh(*quad, material, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light_);
    return ReadAll();
  };
  auto centre = [&] { return draw().GetPixel(p.x, p.y); };
  // Every pixel, not one: a single sample of the full-size picture may land grey by chance.
  const Image shrunk = draw();
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      EXPECT_NEAR(shrunk.GetPixel(p.x + dx, p.y + dy).r, 0.5f, 0.12f) << dx << ", " << dy;
  // New pixels make new smaller copies.
  texture->SetPixels(Image(64, 64, Color(1, 0, 0)));
  // SetPixels changes the CPU side only; Apply is what lets the next draw see the red. The corner
  // read next lies off the quad and must still be the clear colour, so applying leaves the target
  // alone.
  texture->Apply();
  EXPECT_TRUE(PixelIs(ReadAll(), 0, 0, CLEAR));
  const Color red = centre();
  // Smaller copies left over from the checkerboard would give about 0.5 in both red and green, so
  // these two bounds tell stale copies from new ones.
  EXPECT_GT(red.r, 0.95f);
  EXPECT_LT(red.g, 0.05f);
}

TEST_F(HeadlessRender, NearerSurfaceWinsWhicheverIsDrawnFirst) {
  auto quad = test::MakeQuadMesh(1.0f);
  Material nearMaterial("Unlit"), farMaterial("Unlit");
  nearMaterial.SetColor("_Color", Color(1, 0, 0));
  farMaterial.SetColor("_Color", Color(0, 1, 0));
  // The near quad goes first, the order that needs the depth test: painting in turn would leave
  // the far quad's green on top.
  Device().DrawMesh(*quad, nearMaterial, nullptr, At({0, 0, 1}), camera_.view, camera_.proj, light_);
  Device().DrawMesh(*quad, farMaterial, nullptr, At({0, 0, 0}), camera_.view, camera_.proj, light_);
  const glm::ivec2 c = camera_.Pixel({0, 0, 1});
  EXPECT_TRUE(PixelIs(ReadAll(), c.x, c.y, Color(1, 0, 0), 1));
}

TEST_F(HeadlessRender, BackFacesAreCulledUnlessTheMaterialSaysOtherwise) {
  auto quad = test::MakeQuadMesh(1.0f);
  Material material("Unlit");
  material.SetColor("_Color", Color(1, 1, 0));
  // Half a turn about Y shows the camera the back of the quad, with its winding reversed, while
  // its outline stays in the same place.
  const Matrix4x4 turned = glm::rotate(Matrix4x4(1.0f), Mathf::PI, Vector3(0, 1, 0));
  Device().DrawMesh(*quad, material, nullptr, turned, camera_.view, camera_.proj, light_);
  const glm::ivec2 c = camera_.Pixel({0, 0, 0});
  EXPECT_TRUE(PixelIs(ReadAll(), c.x, c.y, CLEAR, 1));
  // No clear is needed before the second draw: the culled one wrote nothing, as the check above
  // has just shown.
  material.SetCullMode(CullMode::Off);
  Device().DrawMesh(*quad, material, nullptr, turned, camera_.view, camera_.proj, light_);
  EXPECT_TRUE(PixelIs(ReadAll(), c.x, c.y, Color(1, 1, 0), 1));
}

namespace {

// The expected level is albedo × (ambient + intensity × cosine), with the cosine held at zero for
// light from behind. The direction is the way the light travels, so -Z strikes the quad's front
// squarely.
struct LightCase {
  const char* name;
  Vector3 direction;
  float intensity;
  float expected;  // grey level for albedo 0.5 and ambient 0.2
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class HeadlessStandardLight : public HeadlessRender, public ::testing::WithParamInterface<LightCase> {};

}  // namespace

TEST_P(HeadlessStandardLight, LitByAmbientPlusLambert) {
  const LightCase& c = GetParam();
  auto quad = test::MakeQuadMesh(2.0f);
  Material material("Standard");
  material.SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
  // The fields are direction, colour, intensity and ambient, in that order.
  LightInfo light{c.direction, Color::White(), c.intensity, Color(0.2f, 0.2f, 0.2f)};
  Device().DrawMesh(*quad, material, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light);
  const glm::ivec2 p = camera_.Pixel({0, 0, 0});
  EXPECT_TRUE(PixelIs(ReadAll(), p.x, p.y, Color(c.expected, c.expected, c.expected), 2));
}

// HeadOn gives 0.5 × (0.2 + 1) = 0.6. Grazing60 has a cosine of 0.5 and gives 0.5 × (0.2 + 0.5) =
// 0.35. HalfIntensity reaches the same 0.35 through its intensity, and its direction of length 3
// shows that the vector is normalized before use. FromBehind keeps only the ambient part, 0.1.
INSTANTIATE_TEST_SUITE_P(Render, HeadlessStandardLight,
                         ::testing::Values(LightCase{"HeadOn", {0, 0, -1}, 1.0f, 0.5f * 1.2f},
                                           LightCase{"Grazing60", {0, -0.8660254f, -0.5f}, 1.0f, 0.5f * 0.7f},
                                           LightCase{"HalfIntensity", {0, 0, -3}, 0.5f, 0.5f * 0.7f},
                                           LightCase{"FromBehind", {0, 0, 1}, 1.0f, 0.5f * 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The diffuse part alone is 0.5 × (0.2 + cosine): 0.6 for the head-on cases and 0.35 for the
// slanted one. A case whose red lies above that expects a highlight; one whose red equals it
// expects none.
struct FinishCase {
  const char* name;
  float specular, glossiness, metallic;
  Vector3 direction;
  // For red albedo 0.5: the red channel, and the range of green (blue is the same), which only a
  // white highlight adds.
  float red, greenMin, greenMax;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class HeadlessSurfaceFinish : public HeadlessRender, public ::testing::WithParamInterface<FinishCase> {};

}  // namespace

TEST_P(HeadlessSurfaceFinish, HighlightsArePaleOnPaintAndTintedOnMetal) {
  const FinishCase& c = GetParam();
  auto quad = test::MakeQuadMesh(2.0f);
  Material material("Standard");
  // With no green or blue in the albedo, diffuse light and a highlight tinted by the albedo both
  // leave those channels at zero. Green therefore separates paint from metal: 0.25 or more for the
  // white highlight, at most 0.005 for the tinted one.
  material.SetColor("_Color", Color(0.5f, 0, 0));
  material.SetFloat("_Specular", c.specular);
  material.SetFloat("_Glossiness", c.glossiness);
  material.SetFloat("_Metallic", c.metallic);
  LightInfo light{c.direction, Color::White(), 1.0f, Color(0.2f, 0.2f, 0.2f)};
  Device().DrawMesh(*quad, material, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light);
  const glm::ivec2 p = camera_.Pixel({0, 0, 0});
  const Color got = ReadAll().GetPixel(p.x, p.y);
  EXPECT_NEAR(got.r, c.red, 0.02f);
  EXPECT_GE(got.g, c.greenMin);
  EXPECT_LE(got.g, c.greenMax);
  // Green and blue must agree, or the highlight has a tint that neither the white light nor the
  // red albedo can explain.
  EXPECT_NEAR(got.b, got.g, 0.01f);
}

// The camera looks straight at the quad, so a head-on light puts the highlight in its middle.
INSTANTIATE_TEST_SUITE_P(
    Render, HeadlessSurfaceFinish,
    ::testing::Values(FinishCase{"PlainAsBefore", 0, 0.5f, 0, {0, 0, -1}, 0.6f, 0, 0.005f},
                      FinishCase{"PaintShinesWhite", 0.1f, 0.5f, 0, {0, 0, -1}, 0.908f, 0.25f, 0.36f},
                      FinishCase{"MetalShinesInItsColour", 0.1f, 0.5f, 1, {0, 0, -1}, 0.69f, 0, 0.005f},
                      FinishCase{
                          "NoHighlightOffTheMirrorAngle", 0.5f, 0.9f, 0, {0, -0.8660254f, -0.5f}, 0.35f, 0, 0.005f}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The blend runs from the colour to its luma, 0.299 for pure red. At 0.5, red is (1 + 0.299) / 2 =
// 0.6495 and the other channels are 0.299 / 2 = 0.1495.
struct GreyCase {
  const char* name;
  float bwBlend;
  Color expected;  // for pure red
};

void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class HeadlessGreyBlend : public HeadlessRender, public ::testing::WithParamInterface<GreyCase> {};

}  // namespace

TEST_P(HeadlessGreyBlend, StandardAndBlitBlendTowardsLuma) {
  const GreyCase& c = GetParam();
  auto quad = test::MakeQuadMesh(2.0f);
  Material standard("Standard");
  standard.SetColor("_Color", Color(1, 0, 0));
  standard.SetFloat("_bwBlend", c.bwBlend);
  // Neutral light leaves the albedo as it is, so the same expected colour serves the lit material
  // here and the unlit copy below.
  Device().DrawMesh(*quad, standard, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, LightInfo::Neutral());
  const glm::ivec2 p = camera_.Pixel({0, 0, 0});
  EXPECT_TRUE(PixelIs(ReadAll(), p.x, p.y, c.expected, 2)) << "Standard";

  auto red = std::make_shared<Texture2D>(Image(4, 4, Color(1, 0, 0)));
  Material blit("Blit");
  blit.SetFloat("_bwBlend", c.bwBlend);
  // The 4 × 4 picture is stretched over the viewport, so pixel (5, 5) is covered, and it replaces
  // what the Standard draw left there.
  Device().Blit(*red, &blit);
  EXPECT_TRUE(PixelIs(ReadAll(), 5, 5, c.expected, 2)) << "Blit";
}

INSTANTIATE_TEST_SUITE_P(Render, HeadlessGreyBlend,
                         ::testing::Values(GreyCase{"None", 0.0f, Color(1, 0, 0)},
                                           GreyCase{"Half", 0.5f, Color(0.6495f, 0.1495f, 0.1495f)},
                                           GreyCase{"Full", 1.0f, Color(0.299f, 0.299f, 0.299f)}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A texel stores each component of the normal as (n + 1) / 2. Flat, (0.5, 0.5, 1), decodes to (0,
// 0, 1) and is fully lit. 0.8535534 decodes to 0.7071, so Tilted45 expects 0.5 × (0.2 + 0.7071),
// about 0.454.
struct BumpCase {
  const char* name;
  Color normalTexel;
  float expected;  // grey level for albedo 0.5, ambient 0.2, light head-on
};

void PrintTo(const BumpCase& c, std::ostream* os) { *os << c.name; }

class HeadlessNormalMap : public HeadlessRender, public ::testing::WithParamInterface<BumpCase> {};

}  // namespace

TEST_P(HeadlessNormalMap, BendsTheNormalInTangentSpace) {
  auto quad = test::MakeQuadMesh(2.0f);
  Material material("Standard");
  material.SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
  // A single texel gives the whole quad one normal, so the result depends neither on the UVs nor
  // on filtering.
  material.SetTexture("_BumpMap", std::make_shared<Texture2D>(Image(1, 1, GetParam().normalTexel)));
  LightInfo light{{0, 0, -1}, Color::White(), 1.0f, Color(0.2f, 0.2f, 0.2f)};
  Device().DrawMesh(*quad, material, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light);
  const glm::ivec2 p = camera_.Pixel({0, 0, 0});
  const float e = GetParam().expected;
  // The tolerance is wider than in the plain lighting test because 0.5 has no exact byte: stored
  // as 128 it decodes to about 0.004 rather than 0, which tips the normal slightly.
  EXPECT_TRUE(PixelIs(ReadAll(), p.x, p.y, Color(e, e, e), 3));
}

INSTANTIATE_TEST_SUITE_P(
    Render, HeadlessNormalMap,
    ::testing::Values(BumpCase{"Flat", Color(0.5f, 0.5f, 1.0f), 0.6f},
                      // Tangent-space +X: the surface now faces along its tangent, away from the light.
                      BumpCase{"AlongTangent", Color(1.0f, 0.5f, 0.5f), 0.1f},
                      // Halfway between: cos 45°.
                      BumpCase{"Tilted45", Color(0.8535534f, 0.5f, 0.8535534f), 0.5f * (0.2f + 0.7071f)}),
    [](const auto& info) { return std::string(info.param.name); });

// Each mix of normal map, highlight, main texture and grey is a program of its own, with uniforms
// of its own: a lit draw must come out the same whichever lit draws came before it, and each
// feature must still show in the mix.
TEST_F(HeadlessRender, LitDrawsComeOutTheSameWhateverWasDrawnBefore) {
  // A recipe sets only what varies. Colour, glossiness, light and mesh are the same for all of
  // them, so two recipes that differ in one field show the effect of that field.
  struct Recipe {
    const char* name;
    float specular, metallic;
    bool bump, textured;
    float bwBlend;
  };
  // In pairs: each recipe and the same with one feature more, which must show.
  const Recipe recipes[] = {
      {"plain", 0, 0, false, false, 0},
      {"bumped", 0, 0, true, false, 0},
      {"paint", 0.3f, 0, false, false, 0},
      {"bumped paint", 0.3f, 0, true, false, 0},
      {"metal", 0.2f, 1, false, false, 0},
      {"bumped metal", 0.2f, 1, true, false, 0},
      {"textured", 0, 0, false, true, 0},
      {"textured bumped", 0, 0, true, true, 0},
      {"textured metal", 0.2f, 1, false, true, 0},
      {"textured bumped metal", 0.2f, 1, true, true, 0},
      {"greyed", 0, 0, false, false, 0.5f},
      {"greyed textured bumped metal", 0.2f, 1, true, true, 0.5f},
  };
  constexpr int N = static_cast<int>(std::size(recipes));
  auto quad = test::MakeQuadMesh(2.0f);
  // Tilted a little towards the light: it moves both the diffuse and the highlight.
  auto tilted = std::make_shared<Texture2D>(Image(1, 1, Color(0.4f, 0.5f, 0.99f)));
  // Differs in each channel, so a tint that is dropped or applied to the wrong channel changes the
  // colour: 0.6, 0.4, 0.2 becomes 0.3, 0.4, 0.15 before lighting.
  auto tint = std::make_shared<Texture2D>(Image(1, 1, Color(0.5f, 1.0f, 0.75f)));
  std::vector<std::unique_ptr<Material>> materials;
  // Materials are built once and reused for all the draws below, so a change in a recipe's colour
  // must come from the device's state and not from a new material.
  for (const Recipe& r : recipes) {
    auto& m = materials.emplace_back(std::make_unique<Material>("Standard"));
    m->SetColor("_Color", Color(0.6f, 0.4f, 0.2f));
    m->SetFloat("_Specular", r.specular);
    m->SetFloat("_Glossiness", 0.4f);
    m->SetFloat("_Metallic", r.metallic);
    if (r.bump) m->SetTexture("_BumpMap", tilted);
    if (r.textured) m->SetTexture("_MainTex", tint);
    m->SetFloat("_bwBlend", r.bwBlend);
  }
  const LightInfo light{{0.3f, -0.2f, -1}, Color::White(), 1.0f, Color(0.2f, 0.2f, 0.2f)};
  const glm::ivec2 p = camera_.Pixel({0.1f, 0.05f, 0});
  // Clears colour and depth before each draw. The quads lie in the same place, so depth left by
  // the previous recipe must not decide whether this one shows.
  auto draw = [&](int i) {
    Device().Clear(true, true, CLEAR);
    Device().DrawMesh(*quad, *materials[i], nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light);
    return ReadAll().GetPixel(p.x, p.y);
  };

  // The first result of each recipe serves as the reference for the comparisons that follow.
  std::vector<Color> alone;
  for (int i = 0; i < N; ++i) alone.push_back(draw(i));
  // Steps through the pairs (0, 1) to (8, 9), which differ only in the normal map. Recipes 10 and
  // 11 are no such pair and are compared with 0 and 9 further down. These index checks depend on
  // the order of the table, so a new recipe belongs at its end.
  for (int i = 0; i < 10; i += 2) EXPECT_NE(alone[i], alone[i + 1]) << recipes[i + 1].name << ": no normal map";
  EXPECT_NE(alone[0], alone[2]) << "no highlight on paint";
  EXPECT_NE(alone[1], alone[3]) << "no highlight on bumped paint";
  EXPECT_NE(alone[2], alone[4]) << "metal looks like paint";
  EXPECT_NE(alone[0], alone[6]) << "the main texture does not tint";
  EXPECT_NE(alone[4], alone[8]) << "the main texture does not tint metal";
  EXPECT_NE(alone[0], alone[10]) << "no grey";
  EXPECT_NE(alone[9], alone[11]) << "no grey on textured bumped metal";
  // Without a main texture the colour is what a white one would give, to the last level.
  for (int i : {0, 5}) {
    // White multiplies the colour by one, so the program with a main texture must match the one
    // without it exactly, here for plain and for bumped metal.
    materials[i]->SetTexture("_MainTex", std::make_shared<Texture2D>(Image(1, 1, Color::White())));
    EXPECT_EQ(draw(i), alone[i]) << recipes[i].name << " with a white main texture";
    // Puts the recipe back as it was, since the loops below compare it with its first colour
    // again.
    materials[i]->SetTexture("_MainTex", nullptr);
  }

  // Every recipe after every other one, forwards and back.
  std::vector<int> order;
  // Writes the pairs out flat: 0, 0, 0, 1, 0, 2 and so on. Each recipe is thus drawn directly
  // after each other one and also after itself, in 12 × 12 × 2 = 288 draws a pass.
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) order.insert(order.end(), {i, j});
  for (int pass = 0; pass < 2; ++pass) {
    for (int i : order) EXPECT_EQ(draw(i), alone[i]) << recipes[i].name << (pass ? ", backwards" : ", forwards");
    // The second pass walks the same list from its end, which changes the longer history behind
    // each draw as well as its direct predecessor.
    std::reverse(order.begin(), order.end());
  }
}

namespace {

// The sampled coordinate is u × scale + offset, wrapped into [0, 1). The test looks at u = 0.2 on
// the left and u = 0.8 on the right, where the unmoved texture is red and green.
struct OffsetCase {
  const char* name;
  Vector2 offset;
  Vector2 scale;
  Color left;
  Color right;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class HeadlessTextureOffset : public HeadlessRender, public ::testing::WithParamInterface<OffsetCase> {};

}  // namespace

TEST_P(HeadlessTextureOffset, MainTexFollowsOffsetAndScale) {
  const OffsetCase& c = GetParam();
  const Color red(1, 0, 0), green(0, 1, 0);
  auto quad = test::MakeQuadMesh(2.0f);
  Material material("Unlit");
  material.SetTexture("_MainTex", TwoTexels(red, green));
  material.SetTextureOffset("_MainTex", c.offset);
  material.SetTextureScale("_MainTex", c.scale);
  Device().DrawMesh(*quad, material, nullptr, Matrix4x4(1.0f), camera_.view, camera_.proj, light_);
  Image img = ReadAll();
  // On a quad 2 wide, x = -0.6 is u = 0.2 and x = 0.6 is u = 0.8, both well away from the seam
  // between the texels at 0.5.
  const glm::ivec2 l = camera_.Pixel({-0.6f, 0, 0}), r = camera_.Pixel({0.6f, 0, 0});
  EXPECT_TRUE(PixelIs(img, l.x, l.y, c.left, 1));
  EXPECT_TRUE(PixelIs(img, r.x, r.y, c.right, 1));
}

// HalfScrolled turns 0.2 and 0.8 into 0.7 and 1.3, which wraps to 0.3. Mirrored gives -0.2 and
// -0.8, wrapping to 0.8 and 0.2. TiledAndScrolled gives 0.9 and 2.1, so green then red; adding the
// offset before scaling would give 1.4 and 2.6, and the colours would swap.
INSTANTIATE_TEST_SUITE_P(
    Render, HeadlessTextureOffset,
    ::testing::Values(OffsetCase{"Plain", {0, 0}, {1, 1}, Color(1, 0, 0), Color(0, 1, 0)},
                      OffsetCase{"HalfScrolled", {0.5f, 0}, {1, 1}, Color(0, 1, 0), Color(1, 0, 0)},
                      OffsetCase{"Mirrored", {0, 0}, {-1, 1}, Color(0, 1, 0), Color(1, 0, 0)},
                      // Scale applies before offset: u' = 2u + 0.5.
                      OffsetCase{"TiledAndScrolled", {0.5f, 0}, {2, 1}, Color(0, 1, 0), Color(1, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRender, PropertyBlockOverridesOnlyItsOwnDraws) {
  auto quad = test::MakeQuadMesh(1.0f);
  Material shared("Unlit");
  shared.SetColor("_Color", Color(1, 0, 0));
  shared.SetTexture("_MainTex", TwoTexels(Color::White(), Color(0, 0, 0)));
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color(0, 0, 1));
  block.SetTextureOffset("_MainTex", {0.5f, 0});  // the texture itself still comes from the material

  // The draw with the block comes first, so an override that leaked into later draws would show on
  // the second quad.
  Device().DrawMesh(*quad, shared, &block, At({-0.8f, 0, 0}), camera_.view, camera_.proj, light_);
  Device().DrawMesh(*quad, shared, nullptr, At({0.8f, 0, 0}), camera_.view, camera_.proj, light_);
  Image img = ReadAll();
  // The left quad is sampled at u = 0.75, which the block's offset moves to 1.25 and wrapping to
  // 0.25, the white texel. The right one is sampled at 0.25 directly. Had either used the other's
  // offset, it would show the black texel.
  const glm::ivec2 withBlock = camera_.Pixel({-0.8f + 0.25f, 0, 0}), without = camera_.Pixel({0.8f - 0.25f, 0, 0});
  EXPECT_TRUE(PixelIs(img, withBlock.x, withBlock.y, Color(0, 0, 1), 1)) << "scrolled white half, blue";
  EXPECT_TRUE(PixelIs(img, without.x, without.y, Color(1, 0, 0), 1)) << "plain white half, red";
  // The block must not write its colour into the material it overrides.
  EXPECT_EQ(shared.GetColor("_Color"), Color(1, 0, 0));
}

namespace {

// The two alphas multiply into one coverage a, and red over blue gives (a, 0, 1 - a). Both, for
// instance, has a = 0.25 and expects (0.25, 0, 0.75).
struct UICase {
  const char* name;
  float vertexAlpha;
  float texelAlpha;
};

void PrintTo(const UICase& c, std::ostream* os) { *os << c.name; }

class HeadlessUI : public HeadlessRender, public ::testing::WithParamInterface<UICase> {};

}  // namespace

TEST_P(HeadlessUI, QuadBlendsOverTheTargetAtItsPixels) {
  const UICase& c = GetParam();
  Device().Clear(true, true, Color(0, 0, 1, 1));
  auto texture = std::make_shared<Texture2D>(Image(2, 2, Color(1, 1, 1, c.texelAlpha)));
  const Color tint(1, 0, 0, c.vertexAlpha);
  // Pixels [10, 30) × [20, 50).
  const UIVertex quad[4] = {
      {{10, 20}, {0, 0}, tint}, {{30, 20}, {1, 0}, tint}, {{30, 50}, {1, 1}, tint}, {{10, 50}, {0, 1}, tint}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  // Maps one unit to one pixel with the origin at the bottom left, so vertex positions can be
  // written as pixel coordinates.
  const Matrix4x4 ortho = glm::ortho(0.0f, float(WIDTH), 0.0f, float(HEIGHT));
  Device().DrawUI(quad, indices, texture.get(), ortho);
  Image img = ReadAll();
  const float a = c.vertexAlpha * c.texelAlpha;
  const Color blended(a, 0, 1 - a, 1);
  // The first two points are opposite corner pixels. The right and top bounds are exclusive, so
  // the last covered pixel is (29, 49) and not (30, 50).
  for (auto [x, y] : {std::pair{10, 20}, {29, 49}, {20, 35}}) EXPECT_TRUE(PixelIs(img, x, y, blended, 1));
  // One pixel beyond each of the four sides, with zero tolerance: blending must not spill over at
  // all.
  for (auto [x, y] : {std::pair{9, 35}, {30, 35}, {20, 19}, {20, 50}})
    EXPECT_TRUE(PixelIs(img, x, y, Color(0, 0, 1, 1), 0));
}

INSTANTIATE_TEST_SUITE_P(Render, HeadlessUI,
                         ::testing::Values(UICase{"VertexAlpha", 0.5f, 1.0f}, UICase{"TextureAlpha", 1.0f, 0.5f},
                                           UICase{"Both", 0.5f, 0.5f}, UICase{"Opaque", 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRender, UITextureFollowsTheVertexUVs) {
  // u runs right to left here, so the texture shows mirrored.
  const UIVertex quad[4] = {{{20, 40}, {1, 0}, Color::White()},
                            {{60, 40}, {0, 0}, Color::White()},
                            {{60, 80}, {0, 1}, Color::White()},
                            {{20, 80}, {1, 1}, Color::White()}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  auto texture = TwoTexels(Color(1, 0, 0), Color(0, 1, 0));
  Device().DrawUI(quad, indices, texture.get(), glm::ortho(0.0f, float(WIDTH), 0.0f, float(HEIGHT)));
  Image img = ReadAll();
  // The centre of pixel 25 lies 5.5 of 40 pixels in, so u = 1 - 5.5 / 40, about 0.86: the
  // right-hand texel, green. At pixel 55 u is about 0.11, which is red.
  EXPECT_TRUE(PixelIs(img, 25, 60, Color(0, 1, 0), 0));
  EXPECT_TRUE(PixelIs(img, 55, 60, Color(1, 0, 0), 0));
}

TEST_F(HeadlessRender, UIScissorClipsTheBatch) {
  const UIVertex quad[4] = {{{0, 0}, {0, 0}, Color::White()},
                            {{WIDTH, 0}, {1, 0}, Color::White()},
                            {{WIDTH, HEIGHT}, {1, 1}, Color::White()},
                            {{0, HEIGHT}, {0, 1}, Color::White()}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  // With no texture the vertex colour is drawn alone. The scissor is x, y, width and height, so it
  // keeps columns 40 to 49 and rows 60 to 64 of a quad that fills the target.
  Device().DrawUI(quad, indices, nullptr, glm::ortho(0.0f, float(WIDTH), 0.0f, float(HEIGHT)), RectInt{40, 60, 10, 5});
  Image img = ReadAll();
  EXPECT_TRUE(PixelIs(img, 40, 60, Color::White(), 0));
  EXPECT_TRUE(PixelIs(img, 49, 64, Color::White(), 0));
  EXPECT_TRUE(PixelIs(img, 50, 62, CLEAR, 0));
  EXPECT_TRUE(PixelIs(img, 45, 65, CLEAR, 0));
  // The scissor belongs to that batch only.
  Device().Clear(true, false, Color::Black());
  // Pixel (0, 0) lies outside the earlier scissor, so it turns black only if the clear is no
  // longer clipped by it.
  EXPECT_TRUE(PixelIs(ReadAll(), 0, 0, Color::Black(), 0));
}

TEST_F(HeadlessRender, RenderTexturePassReadsBackAndCopiesIntoATexture) {
  auto target = std::make_shared<RenderTexture>(40, 30);
  Device().BeginPass(target.get());
  // The target's size must follow the bound pass, since callers build their projection from it.
  EXPECT_EQ(Device().TargetWidth(), 40);
  Device().Clear(true, true, Color(0, 1, 0, 1));
  const UIVertex quad[4] = {{{5, 5}, {0, 0}, Color(1, 0, 0)},
                            {{15, 5}, {1, 0}, Color(1, 0, 0)},
                            {{15, 10}, {1, 1}, Color(1, 0, 0)},
                            {{5, 10}, {0, 1}, Color(1, 0, 0)}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  // The projection uses the render texture's 40 × 30 and not the backbuffer's size, or the quad
  // would land on other pixels.
  Device().DrawUI(quad, indices, nullptr, glm::ortho(0.0f, 40.0f, 0.0f, 30.0f));

  Image pixels = Device().ReadPixels(0, 0, 40, 30);
  ASSERT_EQ(pixels.width, 40);
  ASSERT_EQ(pixels.height, 30);
  EXPECT_TRUE(PixelIs(pixels, 5, 5, Color(1, 0, 0), 0));
  EXPECT_TRUE(PixelIs(pixels, 14, 9, Color(1, 0, 0), 0));
  EXPECT_TRUE(PixelIs(pixels, 15, 9, Color(0, 1, 0), 0));

  // Texture2D::ReadPixels: a rectangle of the current target into the image at an offset.
  Texture2D copy(16, 16);
  // Target pixel (x, y) goes to image pixel (x - 4 + 2, y - 4 + 3). The 12 × 12 block ends at
  // column 13 and row 14, inside the 16 × 16 image, and what surrounds it keeps its initial
  // transparent value.
  copy.ReadPixels(Device(), {4, 4, 12, 12}, 2, 3);
  EXPECT_TRUE(PixelIs(copy.GetImage(), 2 + 1, 3 + 1, Color(1, 0, 0), 0));  // target (5, 5)
  EXPECT_TRUE(PixelIs(copy.GetImage(), 2 + 0, 3 + 0, Color(0, 1, 0), 0));  // target (4, 4)
  EXPECT_TRUE(PixelIs(copy.GetImage(), 1, 1, Color::Clear(), 0)) << "outside the copied block";

  // The target as a texture: drawn over the backbuffer, its pixels land unchanged.
  Device().BeginPass(nullptr);
  // The viewport matches the target's size, so the copy is one texel to one pixel and can be
  // compared with zero tolerance.
  Device().SetViewport({0, 0, 40, 30});
  Device().Blit(*target);
  Image back = Device().ReadPixels(0, 0, 40, 30);
  EXPECT_TRUE(PixelIs(back, 5, 5, Color(1, 0, 0), 0));
  EXPECT_TRUE(PixelIs(back, 20, 20, Color(0, 1, 0), 0));
  EXPECT_TRUE(PixelIs(Device().ReadPixels(60, 60, 1, 1), 0, 0, CLEAR, 0)) << "outside the viewport";
}

TEST_F(HeadlessRender, ClearStaysInsideTheViewport) {
  // GL's own clear heeds the scissor but not the viewport, so keeping the clear inside this
  // rectangle is up to the device.
  Device().SetViewport({0, 0, WIDTH / 2, HEIGHT / 2});
  Device().Clear(true, true, Color(1, 0, 0));
  Image img = ReadAll();
  EXPECT_TRUE(PixelIs(img, WIDTH / 2 - 1, HEIGHT / 2 - 1, Color(1, 0, 0), 0));
  EXPECT_TRUE(PixelIs(img, WIDTH / 2, HEIGHT / 2 - 1, CLEAR, 0));
  EXPECT_TRUE(PixelIs(img, WIDTH / 2 - 1, HEIGHT / 2, CLEAR, 0));
}

TEST_F(HeadlessRender, ReadPixelsOutsideTheTargetReadsZero) {
  // The rectangle starts at (94, 159) in a 96 × 160 target, so only columns 0 and 1 of its first
  // row exist. The image still has the full size asked for, and the rest must be zero rather than
  // leftover memory.
  Image img = Device().ReadPixels(WIDTH - 2, HEIGHT - 1, 4, 3);
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 3);
  EXPECT_TRUE(PixelIs(img, 0, 0, CLEAR, 0));
  EXPECT_TRUE(PixelIs(img, 1, 0, CLEAR, 0));
  EXPECT_TRUE(PixelIs(img, 2, 0, Color::Clear(), 0));
  EXPECT_TRUE(PixelIs(img, 0, 1, Color::Clear(), 0));
}

TEST_F(HeadlessRender, DrawListDrawsOpaqueFirstThenTransparentFarToNear) {
  auto quad = test::MakeQuadMesh(1.0f);
  Material opaque("Unlit"), nearGlass("Unlit"), farGlass("Unlit");
  opaque.SetColor("_Color", Color(0, 0, 1));
  nearGlass.SetColor("_Color", Color(1, 0, 0, 0.5f));
  nearGlass.SetBlendMode(BlendMode::AlphaBlend);
  farGlass.SetColor("_Color", Color(0, 1, 0, 0.5f));
  farGlass.SetBlendMode(BlendMode::AlphaBlend);

  // Added in the worst order: transparent before opaque, near before far.
  DrawList list;
  list.AddMesh(*quad, nearGlass, nullptr, At({0, 0, 1}));
  list.AddMesh(*quad, farGlass, nullptr, At({0, 0, 0.5f}));
  list.AddMesh(*quad, opaque, nullptr, At({0, 0, 0}));
  // Nothing is drawn before this call. The view matrix passed here gives the list the camera it
  // needs to tell far from near.
  list.Submit(Device(), camera_.view, camera_.proj, light_);

  // blue, then green at half, then red at half.
  const Color expected(0.5f, 0.25f, 0.25f);
  // Blue becomes (0, 0.5, 0.5) under green and then (0.5, 0.25, 0.25) under red. Blending near
  // before far would swap the red and green levels, so the colour proves the order.
  const glm::ivec2 p = camera_.Pixel({0, 0, 1});
  EXPECT_TRUE(PixelIs(ReadAll(), p.x, p.y, expected, 2));
  EXPECT_EQ(Device().FrameStats().drawCalls, 3);
}

namespace {

// The texture runs along the line, so the points at a quarter and three quarters of its length
// have u = 0.25 and 0.75. An offset of 0.5 moves them to 0.75 and 1.25, which wraps to 0.25 and
// swaps the colours.
struct LineCase {
  const char* name;
  float offset;
  Color left;
  Color right;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class HeadlessLine : public HeadlessRender, public ::testing::WithParamInterface<LineCase> {};

}  // namespace

TEST_P(HeadlessLine, RibbonFacesTheCameraAndScrollsItsTexture) {
  const LineCase& c = GetParam();
  Material material("Line");
  material.SetTexture("_MainTex", TwoTexels(Color(1, 0, 0), Color(0, 1, 0)));
  material.SetTextureOffset("_MainTex", {c.offset, 0});
  // Seen from above: a ribbon lying in the XY plane would be edge-on and invisible; one turned
  // towards the camera spreads along Z.
  test::TestCamera side(WIDTH, HEIGHT, {0, 5, 0}, {0, 0, -1});
  // The camera's up vector is -Z because +Y would be parallel to its line of sight and leave the
  // view undefined.
  const Vector3 points[2] = {{-1, 0, 0}, {1, 0, 0}};
  Device().DrawLine(points, 0.3f, material, nullptr, side.view, side.proj, side.eye);
  Image img = ReadAll();
  const glm::ivec2 l = side.Pixel({-0.5f, 0, 0}), r = side.Pixel({0.5f, 0, 0});
  EXPECT_TRUE(PixelIs(img, l.x, l.y, c.left, 1));
  EXPECT_TRUE(PixelIs(img, r.x, r.y, c.right, 1));
  // A width of 0.3 reaches 0.15 to each side of the line: 0.1 along Z is still on the ribbon and
  // 0.4 is clearly off it.
  const glm::ivec2 within = side.Pixel({-0.5f, 0, 0.1f});
  EXPECT_TRUE(PixelIs(img, within.x, within.y, c.left, 1)) << "inside half the width";
  const glm::ivec2 off = side.Pixel({0, 0, 0.4f});
  EXPECT_TRUE(PixelIs(img, off.x, off.y, CLEAR, 1)) << "beyond half the width";
}

INSTANTIATE_TEST_SUITE_P(Render, HeadlessLine,
                         ::testing::Values(LineCase{"Still", 0.0f, Color(1, 0, 0), Color(0, 1, 0)},
                                           LineCase{"Scrolled", 0.5f, Color(0, 1, 0), Color(1, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ParticleCase {
  const char* name;
  BlendMode blend;
  Color expected;
};

void PrintTo(const ParticleCase& c, std::ostream* os) { *os << c.name; }

class HeadlessParticles : public HeadlessRender, public ::testing::WithParamInterface<ParticleCase> {};

}  // namespace

TEST_P(HeadlessParticles, BillboardsBlendAsTheirMaterialSays) {
  Device().Clear(true, true, Color(0.2f, 0.2f, 0.2f));
  Material material("Particle");
  material.SetBlendMode(GetParam().blend);
  // The fields are position, size, rotation in degrees and colour. Both particles have the same
  // size and colour, so only the turn sets their shapes apart.
  const Billboard particles[2] = {{{-1, 0, 0}, 0.5f, 45.0f, Color(0.6f, 0, 0, 0.5f)},
                                  {{1, 0, 0}, 0.5f, 0.0f, Color(0.6f, 0, 0, 0.5f)}};
  Device().DrawParticles(particles, material, camera_.view, camera_.proj);
  Image img = ReadAll();
  for (const Billboard& b : particles) {
    const glm::ivec2 p = camera_.Pixel(b.position);
    EXPECT_TRUE(PixelIs(img, p.x, p.y, GetParam().expected, 2));
  }
  // The first one is turned by 45°: its corner direction is empty, its edge midpoint direction is not.
  const glm::ivec2 corner = camera_.Pixel({-1 + 0.22f, 0.22f, 0}), edge = camera_.Pixel({-1 + 0.3f, 0, 0});
  // Half the side is 0.25. Turned by 45°, the square reaches 0.25 along the diagonal, short of
  // this point at 0.31, but 0.35 along X, past the edge point at 0.3. Unturned, both results would
  // be reversed.
  EXPECT_TRUE(PixelIs(img, corner.x, corner.y, Color(0.2f, 0.2f, 0.2f), 1));
  EXPECT_TRUE(PixelIs(img, edge.x, edge.y, GetParam().expected, 2));
}

INSTANTIATE_TEST_SUITE_P(Render, HeadlessParticles,
                         ::testing::Values(ParticleCase{"Additive", BlendMode::Additive, Color(0.5f, 0.2f, 0.2f)},
                                           ParticleCase{"Alpha", BlendMode::AlphaBlend, Color(0.4f, 0.1f, 0.1f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRender, BackbufferTakesTheNewSizeAtOnce) {
  display_->SetSize(50, 70);
  // The pass is begun again after the resize, so that the target size and viewport used below are
  // those of the new backbuffer.
  Device().BeginPass(nullptr);
  EXPECT_EQ(display_->Width(), 50);
  EXPECT_EQ(Device().TargetWidth(), 50);
  EXPECT_EQ(Device().TargetHeight(), 70);
  Device().Clear(true, true, Color(1, 0, 1));
  // Asks for one column and one row more than the new size, so the image shows both the last valid
  // pixel and the first one beyond it.
  Image img = Device().ReadPixels(0, 0, 51, 71);
  EXPECT_TRUE(PixelIs(img, 49, 69, Color(1, 0, 1), 0));
  EXPECT_TRUE(PixelIs(img, 50, 70, Color::Clear(), 0)) << "past the new edge";
  // The fixture reaches its device through a static method, so the display is not this test's own;
  // leaving it at 50 × 70 could upset a test that runs later.
  display_->SetSize(WIDTH, HEIGHT);
  Device().BeginPass(nullptr);
  EXPECT_EQ(Device().TargetWidth(), WIDTH);
}
