// One frame of painting in the colour stage: the finger sweeps the whole coil back and forth
// every frame (the longest path sweep there is), the brush follows and paints, the raycaster
// reports the rings below it, and every ring shines (all of them target the active colour). The
// scene is not drawn: this is the stage's own cost, added to a frame's drawing.
#include "bench/support/allocation_counter.h"
#include "bench/support/wound_coil_scene.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/thread_raycaster.h"
#include "content/coil/coil_content.h"
#include "content/stages/recolor_stage_builder.h"
#include "content/tuning/tuning.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "stages/gameplay_stage_recolor.h"

#include <benchmark/benchmark.h>

using namespace sw;

namespace {

void PaintFrame(benchmark::State& state) {
  if (auto error = Tuning::Load(SPOOLWRIGHT_ASSETS_DIR)) {
    state.SkipWithError(error->c_str());
    return;
  }
  bench::WoundCoilScene scene;
  Engine& engine = scene.engine;
  Camera* camera = scene.camera;
  Coil* coil = scene.coil;

  GameObject* guide = GameObject::Create("ThreadGuide");
  guide->transform()->SetPosition({0, 1.3f, 0});
  auto* ray = guide->AddComponent<ThreadRaycaster>();
  ray->_coil = coil->SelfRef(coil);
  CoilContent::TuneRaycaster(*ray);
  ray->Initialize();
  Level::OnLevelStateChanged.Raise(LevelState::Color);

  GameplayStageRecolor* stage = AttachRecolorStage(GameObject::Create("Stages")->transform(), *coil, TwistStageParts{});
  stage->_threadRaycaster = ray->SelfRef(ray);
  stage->_currentType = static_cast<BrushControlType>(state.range(0));
  stage->OnStateEnter();
  stage->SetActiveColor(Color::White());  // every ring's target: all of them shine

  const float left = camera->WorldToScreenPoint({-1, 0, 0}).x, right = camera->WorldToScreenPoint({1, 0, 0}).x;
  PointerEventData finger;
  finger.position = {left, 900};
  GameScreenEvents::OnTouchActivityChanged.Raise(finger, true);
  bool atLeft = true;
  auto frame = [&] {
    atLeft = !atLeft;
    finger.position.x = atLeft ? left : right;
    GameScreenEvents::OnDragged.Raise(finger);
    engine.Frame(1.0f / 60);
  };
  for (int i = 0; i < 60; ++i) frame();  // the swipe brush is down and painting
  bench::TimeFramesCountingAllocations(state, frame);
  stage->OnStateExit();
}

}  // namespace

// 2: Swipe, 3: Drag.
BENCHMARK(PaintFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
