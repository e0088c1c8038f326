// The game scene's looks drawn ahead of its first frame: into targets of their own, never the
// screen, in shares that add up to the whole, with the device left where it was; and nothing at
// all where nothing is drawn.
#include "content/scenes/scenes.h"
#include "platform/components/renderers.h"
#include "platform/render/display.h"
#include "platform/render/render_texture.h"
#include "support/engine_fixture.h"

using namespace sw;

namespace {

class GameSceneLooks : public test::EngineTest {
 protected:
  void TearDown() override {
    SceneRenderer::SetDevice(nullptr);
    test::EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(GameSceneLooks, DrawnIntoTargetsOfTheirOwnInSharesThatMakeTheWhole) {
  auto display = Display::CreateHeadless(90, 160);
  if (!display) GTEST_SKIP() << "headless EGL is not available here";
  GraphicsDevice& device = display->Device();
  SceneRenderer::SetDevice(&device);
  RenderTexture elsewhere(16, 16);
  device.BeginPass(&elsewhere);
  const RenderStats before = device.FrameStats();
  WarmGameSceneLooks(0, 2);
  const RenderStats half = device.FrameStats();
  WarmGameSceneLooks(1, 2);
  const RenderStats both = device.FrameStats();
  EXPECT_GT(half.drawCalls, before.drawCalls);
  EXPECT_GT(both.drawCalls, half.drawCalls) << "the second share draws the rest";
  EXPECT_EQ(both.screenDrawCalls, before.screenDrawCalls) << "nothing lands on the screen";
  EXPECT_EQ(device.CurrentTarget(), &elsewhere) << "the device is back on the target it was on";
  WarmGameSceneLooks(0, 1);
  EXPECT_EQ(device.FrameStats().drawCalls - both.drawCalls, both.drawCalls - before.drawCalls)
      << "one share of one is the two halves";
  device.BeginPass(nullptr);
}

TEST_F(GameSceneLooks, NothingIsDrawnWhereNothingIsShown) {
  auto display = Display::CreateNull(90, 160);
  GraphicsDevice& device = display->Device();
  SceneRenderer::SetDevice(&device);
  const RenderStats before = device.FrameStats();
  WarmGameSceneLooks(0, 1);
  EXPECT_EQ(device.FrameStats().drawCalls, before.drawCalls);
  EXPECT_EQ(device.FrameStats().passes, before.passes);
}
