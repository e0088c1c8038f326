/*
 * Pins down the behaviour the tests expect from materials, shader lookup, property ids and
 * per-block overrides. One parameterized test runs the same checks over a table of built-in
 * shaders, and the remaining tests each build their own objects, so none depends on another having
 * run first. Within a test, order matters: several read a default, change it, then read it again.
 */
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/texture_2d.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// One row of expectations: the shader to load, whether it declares _BumpMap and _bwBlend, and its
// initial blend mode. The name is a bare pointer, so it must outlive the test run; the string
// literals in the table do.
struct ShaderCase {
  const char* shader;
  bool bumpMap;
  bool bwBlend;
  BlendMode blend;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ShaderCase& c, std::ostream* os) { *os << c.shader; }

class MaterialShaders : public ::testing::TestWithParam<ShaderCase> {};

}  // namespace

TEST_P(MaterialShaders, DeclareTheirPropertiesAndState) {
  const ShaderCase& c = GetParam();
  Material m(c.shader);
  EXPECT_EQ(m.GetShader().Name(), c.shader);
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  EXPECT_EQ(m.HasProperty("_BumpMap"), c.bumpMap);
  EXPECT_EQ(m.HasProperty("_bwBlend"), c.bwBlend);
  // An undeclared name must report false, otherwise the true results above would prove nothing.
  EXPECT_FALSE(m.HasProperty("_NoSuchThing"));
  EXPECT_EQ(m.GetBlendMode(), c.blend);
  // Transparency is expected to follow from the blend mode: AlphaBlend rows such as UI must give
  // true, Opaque rows such as Blit false.
  EXPECT_EQ(m.IsTransparent(), c.blend != BlendMode::Opaque);
}

// The lambda turns the shader name into the test suffix, giving
// Material/MaterialShaders.DeclareTheirPropertiesAndState/Standard. GoogleTest needs these
// suffixes to be unique and free of spaces or punctuation, so a new row must respect that.
INSTANTIATE_TEST_SUITE_P(Material, MaterialShaders,
                         ::testing::Values(ShaderCase{"Standard", true, true, BlendMode::Opaque},
                                           ShaderCase{"Unlit", false, false, BlendMode::Opaque},
                                           ShaderCase{"UI", false, false, BlendMode::AlphaBlend},
                                           ShaderCase{"Line", false, false, BlendMode::AlphaBlend},
                                           ShaderCase{"Particle", false, false, BlendMode::AlphaBlend},
                                           ShaderCase{"Blit", false, true, BlendMode::Opaque}),
                         [](const auto& info) { return std::string(info.param.shader); });

// Lookup and construction treat an unknown name differently: Find returns null, while the
// constructor still yields a usable material.
TEST(Material, UnknownShaderFallsBackToUnlit) {
  EXPECT_EQ(Shader::Find("Legacy/Whatever"), nullptr);
  Material m("Legacy/Whatever");
  EXPECT_EQ(m.GetShader().Kind(), ShaderKind::Unlit);
}

TEST(Material, StartsWithTheShaderDefaults) {
  Material m("Standard");
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
  EXPECT_EQ(m.GetFloat("_bwBlend"), 0.0f);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(1, 1));
  // A colour that was never set reads as Clear, unlike _Color, which starts White.
  EXPECT_EQ(m.GetColor("_Unset"), Color::Clear());
}

TEST(Material, PropertyIdsAreStableAndTheRenderersOwnAreFixed) {
  EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::COLOR_ID);
  EXPECT_EQ(Shader::PropertyToID("_MainTex"), Shader::MAIN_TEX_ID);
  EXPECT_EQ(Shader::PropertyToID("_BumpMap"), Shader::BUMP_MAP_ID);
  EXPECT_EQ(Shader::PropertyToID("_bwBlend"), Shader::BW_BLEND_ID);
  const int id = Shader::PropertyToID("_GlowAmount");
  EXPECT_EQ(Shader::PropertyToID("_GlowAmount"), id);
  // A name that merely extends another one must still get its own id.
  EXPECT_NE(Shader::PropertyToID("_GlowAmount2"), id);
  EXPECT_EQ(Shader::PropertyName(id), "_GlowAmount");
}

TEST(Material, CopyIsAnIndependentInstanceSharingTextures) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  Material shared("Standard");
  shared.SetColor("_Color", Color(0.1f, 0.2f, 0.3f));
  shared.SetTexture("_MainTex", texture);
  shared.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  shared.SetTextureScale("_MainTex", {2, 3});
  shared.SetFloat("_bwBlend", 0.75f);

  // Copied after every property is set, so the instance starts with all of them; the later writes
  // must not reach back into shared.
  Material instance = shared;
  instance.SetColor("_Color", Color(1, 0, 0));
  instance.SetTextureOffset("_MainTex", {0.9f, 0});

  EXPECT_EQ(shared.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(shared.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
  EXPECT_EQ(instance.GetColor("_Color"), Color(1, 0, 0));
  EXPECT_EQ(instance.GetTextureOffset("_MainTex"), Vector2(0.9f, 0));
  EXPECT_EQ(instance.GetTextureScale("_MainTex"), Vector2(2, 3)) << "setting the offset keeps the scale";
  EXPECT_EQ(instance.GetFloat("_bwBlend"), 0.75f);
  // Compares pointers, so the copy must hold the same texture object, not a duplicate.
  EXPECT_EQ(instance.GetTexture("_MainTex"), texture);
}

TEST(Material, BlendModePicksTheMatchingQueue) {
  Material m("Unlit");
  EXPECT_EQ(m.RenderQueue(), Shader::OPAQUE_QUEUE);
  m.SetBlendMode(BlendMode::Additive);
  EXPECT_EQ(m.RenderQueue(), Shader::TRANSPARENT_QUEUE);
  // An explicit queue set after the blend mode replaces the one the mode picked.
  m.SetRenderQueue(3100);
  EXPECT_EQ(m.RenderQueue(), 3100);
}

TEST(MaterialPropertyBlock, ReportsOnlyWhatItOverrides) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.IsEmpty());
  // With no override stored, the caller's fallback comes back.
  EXPECT_EQ(block.GetColor("_Color", Color::Black()), Color::Black());
  block.SetColor("_Color", Color(0, 1, 0));
  block.SetFloat("_bwBlend", 0.5f);
  EXPECT_TRUE(block.HasProperty("_Color"));
  EXPECT_FALSE(block.HasProperty("_MainTex"));
  EXPECT_EQ(block.GetColor("_Color"), Color(0, 1, 0));
  EXPECT_EQ(block.GetFloat("_bwBlend"), 0.5f);
  block.Clear();
  EXPECT_FALSE(block.HasProperty("_Color"));
}
