// A 1080 x 1920 screen frame of a camera with a full-screen vertex-coloured background (a 30 x 30
// grid, as the game screen's backdrop) on the headless GL device, finished each frame: arg 0 draws
// the background every frame after the colour clear, arg 1 starts each frame from the kept
// picture's copy, arg 2 has no background at all (the clears alone, for scale). Process CPU (every
// thread: the software rasteriser's too) is the figure.
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "tests/support/gradient_grid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace sw {
namespace {

void BM_BackgroundFrame(benchmark::State& state) {
  std::unique_ptr<Display> display = Display::CreateHeadless(1080, 1920);
  if (!display) return state.SkipWithError("no headless GL");
  Engine engine;
  Screen::SetSize(1080, 1920);
  SceneRenderer::SetDevice(&display->Device());
  SceneRenderer::SetKeepsBackgrounds(state.range(0) == 1);
  GameObject* camObj = GameObject::Create("Camera");
  camObj->transform()->SetPosition({0, 0.5f, 6});
  camObj->AddComponent<Camera>()->fieldOfView = 50;
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 0.5f, -8});
  wall->AddComponent<MeshFilter>()->sharedMesh = test::GradientGrid(30, 30, Color::Hex(0xFFE8D8), Color::Hex(0xB8C8E8));
  auto material = std::make_shared<Material>("Unlit");
  material->SetRenderQueue(Shader::BACKGROUND_QUEUE);
  wall->AddComponent<MeshRenderer>()->sharedMaterial = material;
  wall->SetActive(state.range(0) != 2);
  GraphicsDevice& device = display->Device();
  for (auto _ : state) {
    SceneRenderer::RenderCameras(device);
    display->Present();
  }
  state.counters["copies"] = device.LastFrameStats().colorCopies;
  state.counters["draw_calls"] = device.LastFrameStats().drawCalls;
  SceneRenderer::SetDevice(nullptr);
}
BENCHMARK(BM_BackgroundFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
