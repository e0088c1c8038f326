// GPU copies follow their resources: uploaded once, again when changed, freed when the resource
// dies, and harmless when the device dies first. Run on both backends that keep GPU books.
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include "platform/render/render_test_support.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// Checks when meshes, textures and render textures gain and lose their GPU copies, once per
// backend. SetUp opens the display that each test draws on through Draw. The tests then change,
// release or destroy a resource and read the outcome from FrameStats, LiveGpuResources and each
// resource's GpuHandle; pixels are read back in one place only. A pass must be begun before
// drawing, and Present separates the counts of one frame from the next.
enum class Backend { Null, Headless };
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Null ? "Null" : "Headless"); }

class GpuResourceLifetime : public ::testing::TestWithParam<Backend> {
 protected:
  // Also called by tests that need a second or a replacement device, so that it comes from the
  // same backend as the first.
  std::unique_ptr<Display> Open() {
    if (GetParam() == Backend::Null) return Display::CreateNull(32, 32);
    return Display::CreateHeadless(32, 32);
  }
  // A skip raised here keeps the test body from running, which is why the bodies use display_
  // without checking it.
  void SetUp() override {
    display_ = Open();
    if (!display_) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
  }
  // Identity matrices and a default light will do, since the results are read from counters. The
  // display is a parameter so that two devices can draw the same mesh.
  void Draw(Display& d, const Mesh& mesh, const Material& material) {
    d.Device().DrawMesh(mesh, material, nullptr, Matrix4x4(1), Matrix4x4(1), Matrix4x4(1), LightInfo{});
  }

  std::unique_ptr<Display> display_;
};

// Quad: 4 vertices × (position 3 + normal 3 + tangent 4 + uv 2 floats) + 6 indices.
constexpr std::uint64_t QUAD_BYTES = 4 * 12 * 4 + 6 * 4;

}  // namespace

TEST_P(GpuResourceLifetime, UploadsOnceAndAgainOnlyAfterAChange) {
  GraphicsDevice& device = display_->Device();
  auto quad = test::MakeQuadMesh();
  auto texture = std::make_shared<Texture2D>(4, 4);
  Material material("Unlit");
  material.SetTexture("_MainTex", texture);

  device.BeginPass(nullptr);
  Draw(*display_, *quad, material);
  Draw(*display_, *quad, material);
  EXPECT_EQ(device.FrameStats().meshUploads, 1);
  EXPECT_EQ(device.FrameStats().textureUploads, 1);
  // 216 bytes for the quad plus 16 texels of 4 bytes make 280; the second draw adds nothing.
  EXPECT_EQ(device.FrameStats().uploadedBytes, QUAD_BYTES + 4 * 4 * 4);
  EXPECT_EQ(device.FrameStats().drawCalls, 2);
  // The counters restart with the new frame, so the zeros expected below mean no uploads since
  // this call.
  display_->Present();

  device.BeginPass(nullptr);
  Draw(*display_, *quad, material);
  EXPECT_EQ(device.FrameStats().meshUploads, 0);
  EXPECT_EQ(device.FrameStats().uploadedBytes, 0u);

  // Setting the very same vertices still counts as a change: contents are not compared.
  quad->SetVertices(quad->Vertices());
  texture->SetPixel(0, 0, Color::White());
  Draw(*display_, *quad, material);
  EXPECT_EQ(device.FrameStats().meshUploads, 1);
  EXPECT_EQ(device.FrameStats().textureUploads, 0) << "pixels reach the GPU only through Apply";
  texture->Apply();
  Draw(*display_, *quad, material);
  EXPECT_EQ(device.FrameStats().textureUploads, 1);
}

TEST_P(GpuResourceLifetime, CopyIsFreedWhenItsResourceDies) {
  GraphicsDevice& device = display_->Device();
  auto quad = test::MakeQuadMesh();
  auto texture = std::make_shared<Texture2D>(4, 4);
  auto target = std::make_unique<RenderTexture>(8, 8);
  Material material("Unlit");
  material.SetTexture("_MainTex", texture);

  device.BeginPass(target.get());
  Draw(*display_, *quad, material);
  EXPECT_EQ(device.LiveGpuResources(), 3u);

  // Leaves the target before destroying it, so that no pass is drawing into it when it dies.
  device.BeginPass(nullptr);
  target.reset();
  EXPECT_EQ(device.LiveGpuResources(), 2u);
  quad.reset();
  // The material shares ownership of the texture, so both references must go before the texture
  // dies.
  material.SetTexture("_MainTex", nullptr);
  texture.reset();
  // The count falls as soon as the resource dies, before the next pass frees the GL objects.
  EXPECT_EQ(device.LiveGpuResources(), 0u);
  device.BeginPass(nullptr);  // frees the GL objects
  device.Clear(true, true, Color::Black());
  EXPECT_EQ(device.LiveGpuResources(), 0u);

  // Names freed above may be handed out again; new resources must still draw.
  display_->Present();
  auto again = test::MakeQuadMesh();
  Draw(*display_, *again, material);
  EXPECT_EQ(device.FrameStats().meshUploads, 1);
  EXPECT_EQ(device.LiveGpuResources(), 1u);
}

TEST_P(GpuResourceLifetime, ReleasedRenderTextureComesBackBlank) {
  GraphicsDevice& device = display_->Device();
  RenderTexture target(8, 8);
  device.BeginPass(&target);
  device.Clear(true, true, Color(1, 0, 0, 1));
  EXPECT_TRUE(target.GpuHandle().IsBound());
  // Release drops only the GPU copy; the object stays usable, and the next BeginPass binds a new
  // copy.
  target.Release();
  EXPECT_FALSE(target.GpuHandle().IsBound());
  device.BeginPass(&target);
  if (device.Backend() == GraphicsBackend::Gles) {
    EXPECT_TRUE(test::PixelIs(device.ReadPixels(0, 0, 8, 8), 4, 4, Color::Clear(), 0));
  }
  EXPECT_TRUE(target.GpuHandle().IsBound());
}

TEST_P(GpuResourceLifetime, ResourcesOutliveTheirDevice) {
  auto quad = test::MakeQuadMesh();
  auto texture = std::make_shared<Texture2D>(4, 4);
  RenderTexture target(8, 8);
  Material material("Standard");
  material.SetTexture("_MainTex", texture);
  material.SetTexture("_BumpMap", texture);

  display_->Device().BeginPass(&target);
  Draw(*display_, *quad, material);
  EXPECT_TRUE(quad->GpuHandle().IsBound());
  display_.reset();
  EXPECT_FALSE(quad->GpuHandle().IsBound());
  EXPECT_FALSE(texture->GpuHandle().IsBound());
  EXPECT_FALSE(target.GpuHandle().IsBound());

  // A later device starts from scratch with the same resources.
  display_ = Open();
  ASSERT_NE(display_, nullptr);
  display_->Device().BeginPass(&target);
  Draw(*display_, *quad, material);
  EXPECT_EQ(display_->Device().FrameStats().meshUploads, 1);
  // Quad, target and one texture: two material slots naming the same texture share a single copy.
  EXPECT_EQ(display_->Device().LiveGpuResources(), 3u);
}

// A resource has one GpuHandle, so being drawn by a second device takes it away from the first.
TEST_P(GpuResourceLifetime, AResourceMovesBetweenLiveDevices) {
  auto other = Open();
  ASSERT_NE(other, nullptr);
  auto quad = test::MakeQuadMesh();
  Material material("Unlit");

  display_->Device().BeginPass(nullptr);
  Draw(*display_, *quad, material);
  other->Device().BeginPass(nullptr);
  Draw(*other, *quad, material);
  EXPECT_EQ(other->Device().FrameStats().meshUploads, 1);
  EXPECT_EQ(other->Device().LiveGpuResources(), 1u);
  EXPECT_EQ(display_->Device().LiveGpuResources(), 0u) << "the first device gave its copy up";

  display_->Device().BeginPass(nullptr);
  Draw(*display_, *quad, material);
  // The first upload plus the one on return: no Present came between, so the count runs on.
  EXPECT_EQ(display_->Device().FrameStats().meshUploads, 2);
  // This device gave up its copy when the first drew the quad again, so its end must leave the
  // first one's books alone.
  other.reset();
  quad.reset();
  display_->Device().BeginPass(nullptr);
  EXPECT_EQ(display_->Device().LiveGpuResources(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Render, GpuResourceLifetime, ::testing::Values(Backend::Null, Backend::Headless),
                         [](const auto& info) { return info.param == Backend::Null ? "Null" : "Headless"; });
