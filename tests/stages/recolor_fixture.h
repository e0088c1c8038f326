#pragma once
#include "support/tuning_fixture.h"
// A coil of test rings at the origin with a camera in front of it, the game controller that the
// brush controllers ask for both, and the colour stage with the game's own brush and controllers.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/thread_raycaster.h"
#include "content/stages/recolor_stage_builder.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "model/game_screen_events.h"
#include "model/level_state.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"
#include "scoring/coil_progress_controller.h"
#include "stages/brush.h"
#include "stages/brush_controller_base.h"
#include "stages/gameplay_stage_recolor.h"
#include "support/engine_fixture.h"
#include "support/ring_fixture.h"

#include <vector>

namespace sw::test {

class RecolorTest : public EngineTest {
 protected:
  static constexpr int RING_COUNT = 20;
  static constexpr float SPACING = 0.05f;
  static constexpr float RING_RADIUS = 0.3f;

  Coil* coil = nullptr;
  Camera* camera = nullptr;
  ThreadRaycaster* raycaster = nullptr;
  Transform* pivot = nullptr;
  std::vector<DeformElement*> rings;

  void SetUp() override {
    EngineTest::SetUp();
    // The stage's content reads the shipped tuning; each test may run in a process of its own.
    LoadShippedTuning();
    Screen::SetSize(1080, 1920);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition({0, 0, 6});
    camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 40;

    GameObject* coilObj = GameObject::Create("Coil");
    coil = coilObj->AddComponent<Coil>();
    GameObject* root = GameObject::Create("Rings", coilObj->transform());
    // Rings centred on x = 0: ring i at x = (i - 9.5) * spacing.
    root->transform()->SetLocalPosition({-SPACING * (RING_COUNT - 1) * 0.5f, 0, 0});
    coil->_root = root->transform()->SelfRef(root->transform());
    rings = MakeTestRings(RING_COUNT, SPACING, RING_RADIUS, root->transform());
    // The colour stage paints and shines the rings the progress measure counts.
    coilObj->AddComponent<CoilProgressController>();

    auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);  // only its coil and camera are needed
    gc->_coil = coil->SelfRef(coil);
    gc->_gameCamera = camera->SelfRef(camera);

    GameObject* guide = GameObject::Create("Guide");
    guide->transform()->SetPosition({0, 1.3f, 0});
    raycaster = guide->AddComponent<ThreadRaycaster>();
    raycaster->_coil = coil->SelfRef(coil);
    raycaster->_brushRadius = 0.03f;  // one ring under the guide
    Step();
  }
  void TearDown() override {
    GameplayStageRecolor::SelectedBrushProvider = nullptr;
    EngineTest::TearDown();
  }

  float RingX(int i) const { return rings[static_cast<std::size_t>(i)]->transform()->position().x; }

  void ColorAll(const Color& c) {
    for (DeformElement* r : rings) r->SetColor(c);
  }
  std::vector<int> RingsOf(const Color& c) const {
    std::vector<int> out;
    for (int i = 0; i < RING_COUNT; ++i)
      if (ColorsEqual(rings[static_cast<std::size_t>(i)]->GetColor(), c)) out.push_back(i);
    return out;
  }

  /// The game's colour stage, built as the game scene builds it, over the test coil.
  GameplayStageRecolor* MakeStage(BrushControlType type, bool withRaycaster = true) {
    GameObject* stages = GameObject::Create("Stages");
    ThreadRaycaster* r = withRaycaster ? raycaster : nullptr;
    GameplayStageRecolor* stage = AttachRecolorStage(stages->transform(), *coil, TwistStageParts{});
    stage->_threadRaycaster = r ? r->SelfRef(r) : Ref<ThreadRaycaster>();
    stage->_currentType = type;
    pivot = stage->_brushParentTransform.Get();
    return stage;
  }
  /// Puts the raycaster in its colour-stage mode (brush radius, no growth) and lets it probe.
  void StartRaycaster() {
    raycaster->Initialize();
    Level::OnLevelStateChanged.Raise(LevelState::Color);
  }

  static void Touch(Vector2 p, bool down) {
    PointerEventData e;
    e.position = p;
    GameScreenEvents::OnTouchActivityChanged.Raise(e, down);
  }
  static void Drag(Vector2 p) {
    PointerEventData e;
    e.position = p;
    GameScreenEvents::OnDragged.Raise(e);
  }
  /// Screen point of a world point.
  Vector2 ScreenOf(const Vector3& world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

}  // namespace sw::test
