/*
 * Checks the geometry that text labels produce, with the real font file in place of a stub. The
 * fixture makes that font the default, Label creates a text object under the canvas, and Mesh asks
 * it for its quads directly, so no frame has to be drawn. Bounds are compared loosely because
 * glyph shapes come from the font. Other tests cover layout, hit-testing and the glyph atlas
 * texture.
 */
#include "platform/ui/text.h"

#include "platform/render/texture_2d.h"
#include "platform/text/font.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_test_support.h"

#include <string>

using namespace sw;
using namespace sw::test;

namespace {

// Loaded on first use and then shared by the tests in the process, together with its atlas, so
// glyphs one test has drawn may already be there for the next.
std::shared_ptr<Font> ShippedFont() {
  static std::shared_ptr<Font> font = Font::LoadFile(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
  return font;
}

class TextTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // If the file cannot be loaded, this fatal check in SetUp keeps the test body from running
    // with a null font.
    ASSERT_NE(ShippedFont(), nullptr);
    UI::SetDefaultFont(ShippedFont());
  }
  void TearDown() override {
    // The default font is global, so it is cleared here to keep it from reaching other tests.
    UI::SetDefaultFont(nullptr);
    UITest::TearDown();
  }
  Text* Label(const std::string& s, Vector2 size) {
    GameObject* go = CreateUIObject("Label", canvas->transform());
    RT(go)->SetSizeDelta(size);
    auto* t = go->AddComponent<Text>();
    t->SetText(s);
    return t;
  }
  static UIGeometry Mesh(Text& t) {
    UIGeometry g;
    t.PopulateMesh(g);
    return g;
  }
};

TEST_F(TextTest, Text_DrawsOneQuadPerVisibleGlyphInsideItsRect) {
  Text* t = Label("LEVEL 12", {800, 200});
  t->fontSize = 80;
  UIGeometry g = Mesh(*t);
  // Two triangles make a quad, so the seven visible characters give 42 indices.
  EXPECT_EQ(g.indices.size(), 7u * 6u);  // the space draws nothing
  const Rect b = g.Bounds();
  // Centred in its local rect {-400, -100, 800, 200}.
  EXPECT_GT(b.x, -400);
  EXPECT_LT(b.x + b.width, 400);
  EXPECT_NEAR(b.center().x, 0, 20);
  EXPECT_NEAR(b.center().y, 0, 30);
  const Texture* atlas = t->mainTexture();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Width(), ShippedFont()->AtlasWidth());
}

TEST_F(TextTest, Text_FollowsAlignmentAndShadow) {
  Text* t = Label("Hi", {800, 200});
  t->alignment = TextAnchor::UpperLeft;
  const Rect left = Mesh(*t).Bounds();
  // The rect starts at -400, so the text must begin within 20 units of the left edge.
  EXPECT_LT(left.x, -380);
  EXPECT_GT(left.y + left.height, 60);
  t->alignment = TextAnchor::LowerRight;
  const Rect right = Mesh(*t).Bounds();
  EXPECT_GT(right.x + right.width, 380);
  EXPECT_LT(right.y, -60);

  t->shadowColor = Color(0, 0, 0, 0.5f);
  UIGeometry g = Mesh(*t);
  // Two glyphs of four corners, drawn twice, make 16. Vertices 0 to 7 are the shadow, so vertex 8
  // is the glyph corner that matches vertex 0.
  ASSERT_EQ(g.vertices.size(), 16u);
  // The shadow goes first so the glyphs draw over it, offset down.
  EXPECT_EQ(g.vertices[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(g.vertices[0].position.y, g.vertices[8].position.y + t->shadowOffset.y);
}

TEST_F(TextTest, Text_BestFitShrinksToTheRectAndWrapBreaksLines) {
  const std::string words = "A RATHER LONG LABEL FOR A SMALL BOX";
  Text* t = Label(words, {300, 100});
  t->fontSize = 80;
  // Wrapping is off so that a smaller font is the only way left to fit the width.
  t->wrap = false;
  t->bestFit = true;
  t->minFontSize = 10;
  EXPECT_LT(t->Layout().fontSize, 80);
  EXPECT_LE(Mesh(*t).Bounds().width, 300.5f);

  // With best fit off the size no longer shrinks, so the words have to break into lines.
  t->bestFit = false;
  t->wrap = true;
  EXPECT_GT(t->Layout().lines.size(), 1u);
  t->SetText("SHORT");
  EXPECT_EQ(t->Layout().lines.size(), 1u);
}

TEST_F(TextTest, Text_DrawsNothingWithoutAFont) {
  // SetUp has already set a default font, so it has to be taken away again first.
  UI::SetDefaultFont(nullptr);
  Text* t = Label("Nothing", {400, 100});
  EXPECT_TRUE(Mesh(*t).Empty());
  EXPECT_EQ(t->mainTexture(), nullptr);
  t->font = ShippedFont();  // its own font still works
  EXPECT_FALSE(Mesh(*t).Empty());
}

TEST_F(TextTest, Text_IsNotARaycastTargetByDefault) {
  // Created before the label and just as large, so the label lies over it at the tested point.
  UIImage* back = Image("Back", {0, 0, 1440, 2560});
  Text* t = Label("Over", {1440, 2560});
  EXPECT_EQ(EventSystem::RaycastTop(Px({720, 1280})), back);
  t->raycastTarget = true;
  EXPECT_EQ(EventSystem::RaycastTop(Px({720, 1280})), t);
}

TEST_F(TextTest, Text_AtlasTextureFollowsNewGlyphs) {
  Text* t = Label("ABC", {800, 200});
  Mesh(*t);
  const Texture* atlas = t->mainTexture();
  ASSERT_NE(atlas, nullptr);
  const std::uint64_t before = atlas->Version();
  EXPECT_EQ(t->mainTexture()->Version(), before);  // nothing new: no new upload
  // Glyphs no label has asked for yet go into the atlas, and the texture is copied again.
  t->SetText("\u00C6\u00D8\u00C5 \u00DF\u00E6\u00F8");
  Mesh(*t);
  // The texture object stays the same while its version moves on, so the version is what tells
  // that the contents changed.
  EXPECT_EQ(t->mainTexture(), atlas);
  EXPECT_NE(atlas->Version(), before);
}

}  // namespace
