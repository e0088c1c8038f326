// The colour stage makes the brush of the selected brush skin, through the real game scene, and
// the brush paints with its own tip.
#include "content/skins/brush_models.h"
#include "core/gameplay_controller.h"
#include "model/store/store_controller.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "stages/brush.h"
#include "stages/gameplay_stage_recolor.h"
#include "support/game_harness.h"

using namespace sw;

namespace {

class BrushSkin : public test::GameTest {
 protected:
  static GameplayStageRecolor* ColorStage() {
    GameplayController* gameplay = GameplayController::Instance();
    return gameplay ? dynamic_cast<GameplayStageRecolor*>(gameplay->GetStageByType(LevelState::Color)) : nullptr;
  }
  static MeshRenderer* TipOf(GameObject* brush) {
    for (MeshRenderer* r : brush->GetComponentsInChildren<MeshRenderer>(true))
      if (r->gameObject()->name() == BrushModels::TIP) return r;
    return nullptr;
  }
  /// Winds until the finish button shows, then presses it: the level enters the colour stage.
  void ToTheColourStage() {
    Down({540, 900});
    ASSERT_TRUE(RunUntil([this] { return HasButton("FinishButton"); }));
    Up({540, 900});
    ASSERT_TRUE(Click("FinishButton"));
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  }
};

}  // namespace

TEST_F(BrushSkin, TheColourStageMakesTheSelectedBrushAndPaintsWithItsTip) {
  Boot();
  StoreController::Instance()->GetItemById("brush_roller")->Claim();
  ASSERT_TRUE(Click("RestartButton"));
  ASSERT_TRUE(RunUntil([] { return Gui()->IsTransactionShown(); }));
  WaitForCoverToLift();
  ToTheColourStage();
  Brush* brush = ColorStage()->GetBrush();
  ASSERT_NE(brush, nullptr);
  MeshRenderer* tip = TipOf(brush->gameObject());
  ASSERT_NE(tip, nullptr) << "a brush of the catalogue, not the stage's default";
  // The roller's tip is its roller: the same mesh as a fresh roller's.
  const Prefab& roller = StoreController::Instance()->SelectedBrush()->Brush();
  GameObject* probe = Instantiate(roller);
  EXPECT_EQ(tip->GetComponent<MeshFilter>()->sharedMesh, TipOf(probe)->GetComponent<MeshFilter>()->sharedMesh);
  probe->SetActive(false);
  Destroy(probe);
  EXPECT_EQ(tip->sharedMaterial, brush->_colorMaterial) << "the paint is the tip's colour";
  const Color red(0.9f, 0.2f, 0.25f, 1);
  ColorStage()->SetActiveColor(red);
  EXPECT_TRUE(ColorsEqual(brush->GetColor(), red));
  EXPECT_TRUE(ColorsEqual(tip->sharedMaterial->GetColor("_Color"), red));
}
