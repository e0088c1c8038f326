// One frame of dragging a decoration in the decoration stage: the player's real coil, wound and
// finished, the game's catalogue, and a decoration held by the finger, which crosses the whole
// coil back and forth every frame. Each frame the stage moves the decoration under the finger,
// the help measures it against every free target place, and the decoration lays itself on the
// surface in front of it with its ray. The scene is not drawn: this is the stage's own cost.
#include "bench/support/allocation_counter.h"
#include "bench/support/wound_coil_scene.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/stages/decoration_stage_builder.h"
#include "content/tuning/tuning.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"
#include "stages/gameplay_stage_decoration.h"

#include <benchmark/benchmark.h>

using namespace sw;

namespace {

void DragDecorationFrame(benchmark::State& state) {
  if (auto error = Tuning::Load(SPOOLWRIGHT_ASSETS_DIR)) {
    state.SkipWithError(error->c_str());
    return;
  }
  bench::WoundCoilScene scene;
  Engine& engine = scene.engine;
  Camera* camera = scene.camera;
  Coil* coil = scene.coil;
  DecorationContent::BuildDecorationCatalogue();

  // Eight target places of other kinds along the coil: the help measures them all and never snaps.
  auto* targets = coil->gameObject()->AddComponent<DecorationTargetsList>();
  for (int i = 0; i < 8; ++i)
    targets->_decorationInfos.push_back({i % 2 ? "star" : "bow", Position{0.3f * static_cast<float>(i), 0.2f, 0.45f}});
  GameplayStageDecoration* stage = AttachDecorationStage(GameObject::Create("Stages")->transform(), *coil, *camera);
  stage->OnStateEnter();
  engine.Frame(1.0f / 60);

  Decoration* heart = DecorationsController::Instance()->CreateDecorationById("heart");
  heart->OnPlaced();
  const Vector3 centre = coil->transform()->position();
  const float left = camera->WorldToScreenPoint(centre + Vector3(-1, 0, 0)).x;
  const float right = camera->WorldToScreenPoint(centre + Vector3(1, 0, 0)).x;
  const float y = camera->WorldToScreenPoint(centre).y - Decoration::FINGER_OFFSET().y;
  heart->transform()->SetPosition(stage->HeldPosition({left, y}));
  PointerEventData finger;
  finger.position = camera->WorldToScreenPoint(heart->transform()->position());
  GameScreenEvents::OnTouchActivityChanged.Raise(finger, true);
  if (stage->ActiveDecoration() != heart) {
    state.SkipWithError("the finger did not pick the decoration up");
    return;
  }
  bool atLeft = true;
  auto frame = [&] {
    atLeft = !atLeft;
    finger.position = {atLeft ? left : right, y};
    GameScreenEvents::OnDragged.Raise(finger);
    engine.Frame(1.0f / 60);
  };
  for (int i = 0; i < 60; ++i) frame();
  bench::TimeFramesCountingAllocations(state, frame);
  GameScreenEvents::OnTouchActivityChanged.Raise(finger, false);
  stage->OnStateExit();
}

}  // namespace

BENCHMARK(DragDecorationFrame)->Unit(benchmark::kMicrosecond);
