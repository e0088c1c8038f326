/*
 * Runs the null display through a whole frame and checks that sizes, counters and pixel reads
 * behave without any GL context. The passes and draws feed the frame counters, Present closes the
 * frame, and a resize then shows in the next pass. The order matters, since the counters are read
 * both before and after Present.
 */
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"

#include "platform/render/render_test_support.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(NullDisplay, KeepsTheBooksWithoutGL) {
  auto display = Display::CreateNull(320, 480);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Width(), 320);
  EXPECT_EQ(display->Height(), 480);
  GraphicsDevice& device = display->Device();
  EXPECT_EQ(device.Backend(), GraphicsBackend::Null);

  auto quad = test::MakeQuadMesh();
  Material material("Unlit");
  RenderTexture target(64, 32);
  device.BeginPass(&target);
  EXPECT_EQ(device.TargetWidth(), 64);
  EXPECT_EQ(device.TargetHeight(), 32);
  device.Clear(true, true, Color::Black());
  device.DrawMesh(*quad, material, nullptr, Matrix4x4(1), Matrix4x4(1), Matrix4x4(1), LightInfo{});
  device.BeginPass(nullptr);
  EXPECT_EQ(device.TargetWidth(), 320);
  device.Blit(target);
  const UIVertex ui[3] = {};
  const std::uint32_t indices[3] = {0, 1, 2};
  device.DrawUI(ui, indices, nullptr, Matrix4x4(1));

  // The mesh, the blit and the UI draw count as one each; Clear does not count. The two BeginPass
  // calls make the two passes.
  EXPECT_EQ(device.FrameStats().drawCalls, 3);
  EXPECT_EQ(device.FrameStats().passes, 2);
  EXPECT_EQ(device.FrameStats().meshUploads, 1);

  Image pixels = device.ReadPixels(10, 10, 5, 4);
  EXPECT_EQ(pixels.width, 5);
  EXPECT_EQ(pixels.height, 4);
  EXPECT_TRUE(test::PixelIs(pixels, 2, 2, Color::Clear(), 0));

  std::vector<InputEvent> events;
  display->PollEvents(events);
  EXPECT_TRUE(events.empty());

  display->Present();
  // Present hands the finished frame's counts to LastFrameStats and starts the current ones again
  // from zero.
  EXPECT_EQ(device.LastFrameStats().drawCalls, 3);
  EXPECT_EQ(device.FrameStats().drawCalls, 0);

  display->SetSize(200, 100);
  EXPECT_EQ(display->Width(), 200);
  device.BeginPass(nullptr);
  EXPECT_EQ(device.TargetHeight(), 100);
}
