// The drawn-only textures: which pictures go to the GPU as their alpha alone.
#include "content/primitives.h"

#include "platform/render/texture_2d.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sw;

namespace {

// White everywhere, with a ramp of alpha from fully clear to opaque.
Image WhiteRamp() {
  Image img(16, 8);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.SetPixel(x, y, Color(1, 1, 1, static_cast<float>(x) / 15.0f));
  return img;
}

struct StorageCase {
  const char* name;
  std::function<void(Image&)> touch;
  TextureStorage expected;
};

TEST(DrawnTextures, OnlyPicturesWhiteInEveryTexelKeepJustTheirAlpha) {
  const StorageCase cases[] = {
      {"white with every alpha", [](Image&) {}, TextureStorage::WhiteAlpha},
      // Filtering mixes a clear texel's colour into its neighbours, so it counts too.
      {"one clear texel not white", [](Image& img) { img.SetPixel(0, 3, Color(0, 0, 0, 0)); }, TextureStorage::Rgba},
      {"one opaque texel off white", [](Image& img) { img.SetPixel(15, 7, Color(1, 1, 254.0f / 255.0f, 1)); },
       TextureStorage::Rgba},
      {"one red texel", [](Image& img) { img.SetPixel(7, 0, Color(1, 0, 0, 0.5f)); }, TextureStorage::Rgba},
  };
  for (const StorageCase& c : cases) {
    Image picture = WhiteRamp();
    c.touch(picture);
    const std::shared_ptr<Texture2D> smooth = SmoothTexture(picture), detail = DetailTexture(picture);
    for (const Texture2D* t : {smooth.get(), detail.get()}) {
      EXPECT_EQ(t->Storage(), c.expected) << c.name;
      EXPECT_EQ(t->GetImage().rgba, picture.rgba) << c.name << ": the CPU copy is the picture as given";
    }
  }
}

}  // namespace
