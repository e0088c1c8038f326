// Icons rendered from models: framing, a clear background, nothing left behind in the scene; and
// the skin catalogue's icons, one per item, each showing its own model.
//
// SkinIconSheet.WriteContactSheet is disabled by default; run it with
// --gtest_also_run_disabled_tests --gtest_filter='SkinIconSheet.*' to write skin_icons.png into
// the working directory (or the path in SW_SKIN_SHEET).
#include "content/art/model_icon.h"
#include "content/primitives.h"
#include "content/skins/skin_catalogue.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/raster.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"

#include "support/display_fixture.h"
#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace sw;

namespace {

/// What an icon covers: the share of its pixels that are not clear, and the box round them.
struct Coverage {
  float share = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Coverage Measure(const Image& img) {
  Coverage c;
  int covered = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.GetPixel(x, y).a > 0.5f) {
        ++covered;
        c.minX = std::min(c.minX, x);
        c.maxX = std::max(c.maxX, x);
        c.minY = std::min(c.minY, y);
        c.maxY = std::max(c.maxY, y);
      }
  c.share = img.width * img.height > 0 ? static_cast<float>(covered) / static_cast<float>(img.width * img.height) : 0;
  return c;
}

/// A cube of unit size at the template's root, seen from the front.
Prefab Cube(const Color& color) {
  return Prefab{"Cube", [color](GameObject& root) {
                  auto mesh = LatheMesh({{-0.5f, 0}, {-0.5f, 0.5f, true}, {0.5f, 0.5f, true}, {0.5f, 0}}, {4});
                  auto m = std::make_shared<Material>("Standard");
                  m->SetColor("_Color", color);
                  root.AddComponent<MeshFilter>()->sharedMesh = mesh;
                  root.AddComponent<MeshRenderer>()->sharedMaterial = m;
                }};
}

}  // namespace

class ModelIcon : public test::EngineWithDisplay {
 protected:
  static std::size_t ObjectsInScene() { return SceneManager::GetActiveScene()->GetRootGameObjects().size(); }
};

TEST_F(ModelIcon, WithoutADrawingRendererTheIconIsAClearPictureOfItsSize) {
  for (bool nullDisplay : {false, true}) {
    Start(nullDisplay ? Display::CreateNull(64, 64) : nullptr);
    for (int size : {1, 48, 256}) {
      Image icon = RenderModelIcon(Cube(Color::White()), size);
      EXPECT_EQ(icon.width, size);
      EXPECT_EQ(icon.height, size);
      EXPECT_EQ(Measure(icon).share, 0.0f);
    }
    TearDown();
  }
}

TEST_F(ModelIcon, LeavesNothingOfTheModelInTheScene) {
  Start(Display::CreateNull(64, 64));
  const std::size_t before = ObjectsInScene();
  (void)RenderModelIcon(Cube(Color::White()), 32);
  for (Renderer* r : SceneRenderer::ActiveRenderers()) ADD_FAILURE() << "still drawn: " << r->gameObject()->name();
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(ObjectsInScene(), before);
}

TEST_F(ModelIcon, FramesTheModelInsideItsMarginOnAClearBackground) {
  Start(Display::CreateHeadless(64, 64));
  if (!display) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  constexpr int SIZE = 96;
  ModelIconView front{{0, 0, 0}, 0.1f};
  Image icon = RenderModelIcon(Cube(Color::Hex(0xE04040)), SIZE, front);
  Coverage c = Measure(icon);
  // Seen square on, the cube fills the frame less its margin, centred.
  const int margin = static_cast<int>(SIZE * 0.1f);
  EXPECT_GE(c.minX, margin - 2);
  EXPECT_LE(c.maxX, SIZE - margin + 1);
  EXPECT_NEAR(c.minX + c.maxX, SIZE - 1, 3);
  EXPECT_NEAR(c.minY + c.maxY, SIZE - 1, 3);
  EXPECT_GT(c.maxX - c.minX, SIZE * 0.7f);
  EXPECT_EQ(icon.GetPixel(0, 0).a, 0.0f);
  // Lit red: the model's own colour shows, not the clear background.
  Color mid = icon.GetPixel(SIZE / 2, SIZE / 2);
  EXPECT_GT(mid.r, 0.4f);
  EXPECT_LT(mid.g, mid.r * 0.6f);
}

// ---- The skin catalogue's icons -----------------------------------------------------------------

namespace {

/// Mean absolute channel difference of two pictures of one size.
float Difference(const Image& a, const Image& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return static_cast<float>(sum / static_cast<double>(a.rgba.size()) / 255.0);
}

}  // namespace

TEST_F(ModelIcon, EverySkinHasAnIconOfItsOwnModelWithinTheMargin) {
  Start(Display::CreateHeadless(64, 64));
  if (!display) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  std::vector<std::pair<std::string, Image>> icons;
  for (const auto& category : SkinCatalogue::Build())
    for (const auto& item : category->_shopItems) {
      std::shared_ptr<Sprite> sprite = item->Icon();
      ASSERT_TRUE(sprite && sprite->texture) << item->Id();
      EXPECT_EQ(item->Icon(), sprite) << item->Id() << ": made once, then kept";
      const Image& icon = sprite->texture->GetImage();
      ASSERT_EQ(icon.width, SkinCatalogue::ICON_SIZE);
      ASSERT_EQ(icon.height, SkinCatalogue::ICON_SIZE);
      Coverage c = Measure(icon);
      EXPECT_GT(c.share, 0.05f) << item->Id();
      EXPECT_LT(c.share, 0.9f) << item->Id();
      EXPECT_GE(c.minX, 1) << item->Id();
      EXPECT_LE(c.maxX, icon.width - 2) << item->Id();
      EXPECT_GE(c.minY, 1) << item->Id();
      EXPECT_LE(c.maxY, icon.height - 2) << item->Id();
      icons.emplace_back(item->Id(), icon);
    }
  // Each from its own model: no two icons alike.
  for (std::size_t i = 0; i < icons.size(); ++i)
    for (std::size_t j = i + 1; j < icons.size(); ++j)
      EXPECT_GT(Difference(icons[i].second, icons[j].second), 0.01f) << icons[i].first << " and " << icons[j].first;
}

TEST(SkinIconSheet, DISABLED_WriteContactSheet) {
  test::LoadShippedTuning();
  auto display = Display::CreateHeadless(64, 64);
  ASSERT_TRUE(display) << "needs a headless GL ES 3 context";
  Engine engine;
  SceneRenderer::SetDevice(&display->Device());
  constexpr int CELL = 200, PAD = 16, COLUMNS = 8;
  const auto catalogue = SkinCatalogue::Build();
  const int rows = static_cast<int>(catalogue.size());
  Image sheet(COLUMNS * (CELL + PAD) + PAD, rows * (CELL + PAD) + PAD, Color::Hex(0xFFF4E6));
  for (int row = 0; row < rows; ++row) {
    const auto& items = catalogue[static_cast<std::size_t>(row)]->_shopItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Image& icon = items[i]->Icon()->texture->GetImage();
      const int x0 = PAD + static_cast<int>(i) * (CELL + PAD), y0 = sheet.height - (row + 1) * (CELL + PAD);
      // A white card per item, tinted for the rare ones that only chests give.
      const bool chest = items[i]->GetDistributionType() == DistributionType::Chest;
      const Color card = chest ? Color::Hex(0xFFE9B8) : Color::White();
      for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x) {
          const float u = (x + 0.5f) / CELL, v = (y + 0.5f) / CELL;
          Color c = icon.GetPixel(static_cast<int>(u * icon.width), static_cast<int>(v * icon.height));
          sheet.SetPixel(x0 + x, y0 + y, Raster::Over(c, card));
        }
    }
  }
  const char* path = std::getenv("SW_SKIN_SHEET");
  ASSERT_TRUE(sheet.WritePng(path && *path ? path : "skin_icons.png"));
}
