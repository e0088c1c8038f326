// Pictures whose only copy lives on the GPU once uploaded (Texture2D::SetGpuOnly): they draw as a
// picture that kept its CPU copy does, go up ahead of their first draw within the budget asked
// for, and their pixels come back, exactly, whenever the CPU or another device needs them.
#include "platform/backends/null/null_graphics_device.h"
#include "platform/render/display.h"
#include "platform/render/texture_2d.h"
#include "support/headless_display_suite.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <string>

using namespace sw;

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 64;

// A picture with something in every channel; a white one keeps its pattern in alpha only.
Image Pattern(int side, bool whiteAlpha) {
  Image img(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float a = static_cast<float>((x * 7 + y * 13) % 17) / 16.0f;
      img.SetPixel(x, y,
                   whiteAlpha ? Color(1, 1, 1, a) : Color(x / float(side), y / float(side), (x ^ y) % 3 / 2.0f, a));
    }
  return img;
}

// Every GPU-only picture another test left waiting goes up, so the next upload ahead is ours.
void DrainUploadQueue(GraphicsDevice& device) {
  while (Texture2D::UploadQueueLength() > 0) device.UploadAhead(std::size_t{1} << 30);
}

class GpuOnlyTexture : public test::HeadlessDisplaySuite<WIDTH, HEIGHT> {
 protected:
  GpuOnlyTexture() : HeadlessDisplaySuite(Color(0.1f, 0.2f, 0.3f, 1)) {}
  void SetUp() override {
    HeadlessDisplaySuite::SetUp();
    if (!IsSkipped()) DrainUploadQueue(Device());
  }

  // The picture over [x, x + side) × [0, side) of the backbuffer: shrunk to half when `side` is
  // half the picture's, so trilinear pictures show their smaller copies.
  static void DrawAt(GraphicsDevice& device, const Texture2D& texture, int x, int side) {
    const float x0 = float(x), x1 = float(x + side), s = float(side);
    const UIVertex quad[4] = {{{x0, 0}, {0, 0}, Color::White()},
                              {{x1, 0}, {1, 0}, Color::White()},
                              {{x1, s}, {1, 1}, Color::White()},
                              {{x0, s}, {0, 1}, Color::White()}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawUI(quad, indices, &texture,
                  glm::ortho(0.0f, float(device.TargetWidth()), 0.0f, float(device.TargetHeight())));
  }

  // Differing pixels between [0, side)² and [side, 2 side) × [0, side) of the backbuffer.
  static int HalvesDiffer(GraphicsDevice& device, int side) {
    const Image img = device.ReadPixels(0, 0, 2 * side, side);
    int differ = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (std::memcmp(img.Row(y) + x * 4, img.Row(y) + (x + side) * 4, 4) != 0) ++differ;
    return differ;
  }
};

struct GpuOnlyCase {
  const char* name;
  TextureStorage storage;
  FilterMode filter;
  int drawnSide;  // the picture is 32 × 32
};

class GpuOnlyTextureDraws : public GpuOnlyTexture, public ::testing::WithParamInterface<GpuOnlyCase> {};

}  // namespace

TEST_P(GpuOnlyTextureDraws, AsOneThatKeptItsPixelsAndGivesThemBackExactly) {
  const GpuOnlyCase& c = GetParam();
  const Image picture = Pattern(32, c.storage == TextureStorage::WhiteAlpha);
  Texture2D kept(picture), gpuOnly(picture);
  for (Texture2D* t : {&kept, &gpuOnly}) {
    t->SetFilterMode(c.filter);
    t->SetWrapMode(WrapMode::Clamp);
  }
  gpuOnly.SetStorage(c.storage);
  gpuOnly.SetGpuOnly(true);
  EXPECT_TRUE(gpuOnly.HoldsPixels()) << "nothing is freed before an upload";

  ASSERT_EQ(Device().UploadAhead(1), 1u);
  EXPECT_FALSE(gpuOnly.HoldsPixels()) << "the upload ahead frees the CPU copy";
  EXPECT_EQ(Texture2D::UploadQueueLength(), 0u);

  const std::uint64_t uploads = Device().FrameStats().textureUploads;
  DrawAt(Device(), gpuOnly, c.drawnSide, c.drawnSide);
  EXPECT_EQ(Device().FrameStats().textureUploads, uploads) << "its first draw found it uploaded";
  DrawAt(Device(), kept, 0, c.drawnSide);
  EXPECT_EQ(HalvesDiffer(Device(), c.drawnSide), 0);

  // Read on the CPU, it is the very picture it was made from.
  EXPECT_EQ(gpuOnly.GetImage().rgba, picture.rgba);
  EXPECT_TRUE(gpuOnly.HoldsPixels());
}

INSTANTIATE_TEST_SUITE_P(
    Render, GpuOnlyTextureDraws,
    ::testing::Values(GpuOnlyCase{"Rgba", TextureStorage::Rgba, FilterMode::Point, 32},
                      GpuOnlyCase{"RgbaShrunk", TextureStorage::Rgba, FilterMode::Trilinear, 16},
                      GpuOnlyCase{"WhiteAlpha", TextureStorage::WhiteAlpha, FilterMode::Bilinear, 32},
                      GpuOnlyCase{"WhiteAlphaShrunk", TextureStorage::WhiteAlpha, FilterMode::Trilinear, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpuOnlyTexture, AnEditAfterTheCopyWasFreedKeepsTheRestOfThePicture) {
  const Image picture = Pattern(8, false);
  Texture2D texture(picture);
  texture.SetFilterMode(FilterMode::Point);
  texture.SetGpuOnly(true);
  DrawAt(Device(), texture, 0, 8);
  ASSERT_FALSE(texture.HoldsPixels()) << "a draw uploads it too, and frees the copy";

  texture.SetPixel(3, 5, Color(1, 0, 0, 1));
  texture.Apply();
  Image expected = picture;
  expected.SetPixel(3, 5, Color(1, 0, 0, 1));
  EXPECT_EQ(texture.GetImage().rgba, expected.rgba);
  EXPECT_EQ(Texture2D::UploadQueueLength(), 1u) << "the edit waits for its upload ahead";

  Texture2D reference(expected);
  reference.SetFilterMode(FilterMode::Point);
  Device().Clear(true, true, Color::Black());
  DrawAt(Device(), reference, 0, 8);
  DrawAt(Device(), texture, 8, 8);
  EXPECT_EQ(HalvesDiffer(Device(), 8), 0);
  EXPECT_FALSE(texture.HoldsPixels());
}

TEST_F(GpuOnlyTexture, UploadsAheadOldestFirstWithinTheBudget) {
  // 16 KiB each.
  std::vector<std::unique_ptr<Texture2D>> pictures;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back(std::make_unique<Texture2D>(Pattern(64, false)));
    pictures.back()->SetGpuOnly(true);
  }
  auto held = [&] {
    std::string s;
    for (auto& p : pictures) s += p->HoldsPixels() ? 'C' : 'G';
    return s;
  };
  EXPECT_EQ(Device().UploadAhead(20000), 2u) << "the second goes past the budget, the third waits";
  EXPECT_EQ(held(), "GGCC");
  EXPECT_EQ(Device().UploadAhead(0), 1u) << "at least one a call";
  EXPECT_EQ(held(), "GGGC");
  pictures[3].reset();
  EXPECT_EQ(Device().UploadAhead(1 << 20), 0u) << "a picture that died left the queue";
}

TEST_F(GpuOnlyTexture, PixelsComeBackFromADeviceThatGoesAwayOrIsLeft) {
  const Image picture = Pattern(16, false);
  Texture2D texture(picture);
  texture.SetFilterMode(FilterMode::Point);
  texture.SetGpuOnly(true);
  {
    std::unique_ptr<Display> other = Display::CreateHeadless(32, 32);
    ASSERT_TRUE(other);
    other->Device().BeginPass(nullptr);
    DrawAt(other->Device(), texture, 0, 16);
    ASSERT_FALSE(texture.HoldsPixels());
  }
  // The device that held the only copy handed it back as it went.
  EXPECT_TRUE(texture.HoldsPixels());
  EXPECT_EQ(texture.GetImage().rgba, picture.rgba);

  // Uploaded here, then drawn by a second live device: the pixels come back from this one.
  Device().BeginPass(nullptr);
  DrawAt(Device(), texture, 0, 16);
  ASSERT_FALSE(texture.HoldsPixels());
  std::unique_ptr<Display> other = Display::CreateHeadless(32, 32);
  ASSERT_TRUE(other);
  other->Device().BeginPass(nullptr);
  other->Device().Clear(true, true, Color::Black());
  Texture2D reference(picture);
  reference.SetFilterMode(FilterMode::Point);
  DrawAt(other->Device(), reference, 0, 16);
  DrawAt(other->Device(), texture, 16, 16);
  EXPECT_EQ(HalvesDiffer(other->Device(), 16), 0);

  // The last device of a process keeps what it holds when it goes.
  ASSERT_FALSE(texture.HoldsPixels());
  other->Device().SetLastDevice();
  other.reset();
  EXPECT_FALSE(texture.HoldsPixels());
}

TEST(GpuOnlyTextureOnTheNullDevice, KeepsItsPixelsAndNothingGoesUpAhead) {
  NullGraphicsDevice device(32, 32);
  Texture2D texture(Pattern(8, false));
  texture.SetGpuOnly(true);
  EXPECT_EQ(device.UploadAhead(1 << 20), 0u);
  device.BeginPass(nullptr);
  const UIVertex quad[3] = {
      {{0, 0}, {0, 0}, Color::White()}, {{8, 0}, {1, 0}, Color::White()}, {{8, 8}, {1, 1}, Color::White()}};
  const std::uint32_t indices[3] = {0, 1, 2};
  static_cast<GraphicsDevice&>(device).DrawUI(quad, indices, &texture, Matrix4x4(1.0f));
  EXPECT_TRUE(texture.HoldsPixels());
  EXPECT_EQ(device.FrameStats().textureUploads, 1u);
}
