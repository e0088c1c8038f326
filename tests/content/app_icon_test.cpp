// The desktop icon: the game's own rainbow thread sample, rendered from its model, on a rounded
// card. The committed pictures in packaging/icons are made by AppIcon.DISABLED_WritePackagingIcons
// (scripts/make-icons runs it); the tests here check those pictures are what an icon theme needs.
#include "content/art/model_icon.h"
#include "content/skins/thread_skins.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"
#include "platform/render/raster.h"

#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace sw;
namespace fs = std::filesystem;

namespace {

// The sizes an icon theme is most often asked for; the menu scales the nearest one.
constexpr int ICON_SIZES[] = {32, 48, 64, 128, 256};

fs::path IconFile(const fs::path& dir, int size) { return dir / ("spoolwright-" + std::to_string(size) + ".png"); }

// The card covers all but a thin clear border, so the icon sits as large as its neighbours in a
// menu; its corners are round as the desktop's own icons are.
Image AppIcon(int size) {
  Image icon(size, size);
  Raster raster(icon);
  const float border = size * 0.04f;
  const Raster::Shape card = Raster::Shape::RoundedRect({border, border}, {size - border, size - border}, size * 0.2f);
  raster.Draw(card, Raster::Fill::Vertical(Color::Hex(0xFFF7EC), Color::Hex(0xF6D9B8)));
  const ThreadSkin* rainbow = nullptr;
  for (const ThreadSkin& skin : ThreadSkins::All())
    if (skin.id == "thread_rainbow") rainbow = &skin;
  if (!rainbow) return icon;
  // The shop's three-quarter view of the sample, a little larger than the card's inner square.
  const int model = static_cast<int>(size * 0.86f);
  ModelIconView view;
  view.eulerAngles = {14, -30, 0};
  view.margin = 0.05f;
  raster.Blit(RenderModelIcon(ThreadSkins::Sample(rainbow->materials), model, view), (size - model) / 2,
              (size - model) / 2);
  return icon;
}

std::optional<Image> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Image::Decode(bytes);
}

TEST(AppIcon, DISABLED_WritePackagingIcons) {
  test::LoadShippedTuning();
  auto display = Display::CreateHeadless(64, 64);
  ASSERT_TRUE(display) << "needs a headless GL ES 3 context";
  Engine engine;
  SceneRenderer::SetDevice(&display->Device());
  const char* dir = std::getenv("SW_ICON_DIR");
  const fs::path out = dir && *dir ? fs::path(dir) : fs::path(SPOOLWRIGHT_SOURCE_DIR) / "packaging" / "icons";
  for (int size : ICON_SIZES) ASSERT_TRUE(AppIcon(size).WritePng(IconFile(out, size).string()));
}

class CommittedAppIcon : public ::testing::TestWithParam<int> {};

TEST_P(CommittedAppIcon, IsASquareCardWithTheThreadOnIt) {
  const int size = GetParam();
  const std::optional<Image> icon = ReadPng(IconFile(fs::path(SPOOLWRIGHT_SOURCE_DIR) / "packaging" / "icons", size));
  ASSERT_TRUE(icon) << "packaging/icons/spoolwright-" << size << ".png: missing or not a picture (scripts/make-icons)";
  ASSERT_EQ(icon->width, size);
  ASSERT_EQ(icon->height, size);
  // Clear round the card's corners, so the desktop's background shows there.
  for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
    EXPECT_LT(icon->GetPixel(x, y).a, 0.05f) << "corner " << x << "," << y;
  // The card is opaque, and the thread on it is not the card's pale cream: the rainbow's saturated
  // colours cover a good part of the middle.
  int opaque = 0, coloured = 0, middle = 0;
  for (int y = size / 4; y < size * 3 / 4; ++y)
    for (int x = size / 4; x < size * 3 / 4; ++x) {
      const Color c = icon->GetPixel(x, y);
      ++middle;
      if (c.a > 0.95f) ++opaque;
      const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      if (hi - lo > 0.25f) ++coloured;
    }
  EXPECT_EQ(opaque, middle);
  EXPECT_GT(coloured, middle / 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CommittedAppIcon, ::testing::ValuesIn(ICON_SIZES),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
