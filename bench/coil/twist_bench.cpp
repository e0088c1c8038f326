// One frame of the twist stage with the finger held at full speed: the probe (ray + sphere), the
// fixed-step growth with its mesh rewrites, the coil's spin and the collider sync it causes, and
// the scene drawn through the null device (every draw call recorded, mesh uploads counted) by the
// game's camera and light.
#include "bench/support/allocation_counter.h"
#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/thread_raycaster.h"
#include "content/coil/coil_content.h"
#include "content/tuning/tuning.h"
#include "core/level.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/display.h"
#include "ui/game_screen.h"

#include <benchmark/benchmark.h>

using namespace sw;

namespace {

void TwistFrame(benchmark::State& state) {
  if (auto error = Tuning::Load(SPOOLWRIGHT_ASSETS_DIR)) {
    state.SkipWithError(error->c_str());
    return;
  }
  auto display = Display::CreateNull(1080, 1920);
  Engine engine;
  Physics::Install(PhysicsWorld::CreateBullet());
  Screen::SetSize(display->Width(), display->Height());
  GraphicsDevice& device = display->Device();
  engine.hooks().render = [&device] {
    device.BeginPass(nullptr);
    SceneRenderer::RenderCameras(device);
  };

  // The game scene's camera and sun.
  GameObject* camObj = GameObject::Create("GameCamera");
  camObj->transform()->SetPosition({0, 1.25f, 7.2f});
  camObj->transform()->SetEulerAngles({-9.0f, 0, 0});
  camObj->AddComponent<Camera>()->fieldOfView = 40.0f;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({-42, -28, 0});
  sun->AddComponent<Light>();

  CoilLayout layout = CoilContent::Layout();
  layout.ringCount = static_cast<int>(state.range(0));
  GameObject* holder = GameObject::Create("CoilHolder");
  Coil* coil = CoilContent::BuildCoil(holder->transform(), LayerMask::NameToLayer("Coil"), layout);
  GameObject* guide = GameObject::Create("ThreadGuide");
  guide->transform()->SetPosition({0.3f, 1.3f, 0});
  auto* ray = guide->AddComponent<ThreadRaycaster>();
  ray->_coil = coil->SelfRef(coil);
  CoilContent::TuneRaycaster(*ray);
  coil->Initialize();
  ray->Initialize();
  Level::OnLevelStateChanged.Raise(LevelState::Twist);
  PointerEventData finger;
  GameScreen::OnTouchActivityChanged.Raise(finger, true);
  auto frame = [&] {
    engine.Frame(1.0f / 60);
    display->Present();
  };
  for (int i = 0; i < 90; ++i) frame();  // up to full speed
  std::size_t listed = 0;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& rings) { listed = rings.size(); });
  for (int i = 0; i < 10; ++i) frame();  // the subscription's own first calls
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  sub.Reset();
  const RenderStats& rs = device.LastFrameStats();
  state.counters["rings_under_thread"] = static_cast<double>(listed);
  state.counters["speed"] = coil->GetComponent<CoilRotation>()->RotationSpeedFactor();
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["draw_calls"] = rs.drawCalls;
  state.counters["mesh_uploads"] = rs.meshUploads;
  state.counters["run_boxes"] = static_cast<double>(SceneRenderer::LastGroupStats().groups);
  state.counters["run_boxes_remade"] = static_cast<double>(SceneRenderer::LastGroupStats().remade);
}

}  // namespace

BENCHMARK(TwistFrame)->Arg(40)->Arg(160)->Arg(2560)->Unit(benchmark::kMicrosecond);
