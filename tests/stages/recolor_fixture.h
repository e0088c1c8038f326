#pragma once
// The coil scene with the guide's raycaster, and the colour stage with the game's own brush and
// controllers.
#include "coil/thread_raycaster.h"
#include "content/stages/recolor_stage_builder.h"
#include "core/level.h"
#include "model/level_state.h"
#include "platform/core/time.h"
#include "scoring/coil_progress_controller.h"
#include "stages/brush.h"
#include "stages/brush_controller_base.h"
#include "stages/coil_scene_fixture.h"
#include "stages/gameplay_stage_recolor.h"
#include "support/tuning_fixture.h"

#include <vector>

namespace sw::test {

class RecolorTest : public CoilSceneTest {
 protected:
  ThreadRaycaster* raycaster = nullptr;
  Transform* pivot = nullptr;

  void SetUp() override {
    // The stage's content reads the shipped tuning; each test may run in a process of its own.
    LoadShippedTuning();
    CoilSceneTest::SetUp();
    // The colour stage paints and shines the rings the progress measure counts.
    coil->gameObject()->AddComponent<CoilProgressController>();

    GameObject* guide = GameObject::Create("Guide");
    guide->transform()->SetPosition({0, 1.3f, 0});
    raycaster = guide->AddComponent<ThreadRaycaster>();
    raycaster->_coil = coil->SelfRef(coil);
    raycaster->_brushRadius = 0.03f;  // one ring under the guide
    Step();
  }
  void TearDown() override {
    GameplayStageRecolor::SelectedBrushProvider = nullptr;
    CoilSceneTest::TearDown();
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
};

}  // namespace sw::test
