// One frame of the twist stage with the finger held at full speed: the probe (ray + sphere), the
// fixed-step growth with its mesh rewrites, the coil's spin and the collider sync it causes.
#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/thread_raycaster.h"
#include "content/coil/coil_content.h"
#include "core/level.h"
#include "platform/core/engine.h"
#include "platform/physics/layer_mask.h"
#include "ui/game_screen.h"

#include <benchmark/benchmark.h>

using namespace sw;

namespace {

void TwistFrame(benchmark::State& state) {
  Engine engine;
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
  for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);  // up to full speed
  std::size_t listed = 0;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& rings) { listed = rings.size(); });
  for (auto _ : state) engine.Frame(1.0f / 60);
  sub.Reset();
  state.counters["rings_under_thread"] = static_cast<double>(listed);
  state.counters["speed"] = coil->GetComponent<CoilRotation>()->RotationSpeedFactor();
}

}  // namespace

BENCHMARK(TwistFrame)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);
