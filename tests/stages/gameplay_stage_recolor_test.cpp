/*
 * Checks the recolouring stage from entry to exit: it makes a brush and a controller, colours the
 * brush, and makes the rings that want the chosen colour shine until they are painted. Tests
 * choose a colour with SetActiveColor, paint rings directly in place of the brush, and step frames
 * to read the ring colours. The stage remembers each target's colour before shining, and goes back
 * to it when another colour is chosen or the stage is left. Rings belong to the fixture and are
 * shared by the stages a test makes.
 */
#include "stages/gameplay_stage_recolor.h"

#include "recolor_fixture.h"
#include "stages/brush_controller_drag.h"
#include "stages/brush_controller_swipe.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color START{0.5f, 0.2f, 0.2f, 1};

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// The shine adds the same amount to all four channels, alpha included and without a cap at 1. It
// is 0.1 + 0.1 * factor, so factors 0, 0.5 and 1 add 0.1, 0.15 and 0.2.
Color Plus(const Color& c, float w) { return {c.r + w, c.g + w, c.b + w, c.a + w}; }

// START differs from both target colours, so every ring begins unpainted. Targets are given before
// the stage is entered, and no colour is chosen yet.
class RecolorStageTest : public test::RecolorTest {
 protected:
  GameplayStageRecolor* stage = nullptr;
  void SetUp() override {
    RecolorTest::SetUp();
    ColorAll(START);
    // Even rings want blue, odd ones red.
    for (int i = 0; i < RING_COUNT; ++i) rings[static_cast<std::size_t>(i)]->SetTargetColor(i % 2 ? RED : BLUE);
    stage = MakeStage(BrushControlType::Swipe);
    stage->OnStateEnter();
  }
};

TEST_F(RecolorStageTest, EntryMakesTheBrushUnderItsParentAndTheControllerOfTheSceneType) {
  for (BrushControlType type : {BrushControlType::Swipe, BrushControlType::Drag}) {
    SCOPED_TRACE(static_cast<int>(type));
    GameplayStageRecolor* s = MakeStage(type);
    s->OnStateEnter();
    EXPECT_TRUE(s->IsActive());
    Brush* brush = s->GetBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->transform()->parent(), pivot);
    EXPECT_EQ(brush->transform()->localScale(), Vector3(1));
    BrushControllerBase* c = s->CurrentBrushController();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBrushControlType(), type);
    EXPECT_EQ(c->transform()->parent(), s->transform());
    const bool isDrag = dynamic_cast<BrushControllerDrag*>(c) != nullptr;
    EXPECT_EQ(isDrag, type == BrushControlType::Drag);
    if (auto* swipe = dynamic_cast<BrushControllerSwipe*>(c)) {
      EXPECT_TRUE(swipe->IsActive()) << "initialised";
      EXPECT_EQ(brush->transform()->localPosition(), swipe->_endOffset) << "lifted until a touch";
    }
    // Each stage is left before the next is made, since their brushes hang under the same pivot.
    s->OnStateExit();
  }
}

TEST_F(RecolorStageTest, TheSelectedSkinsTemplateIsUsedWhenThereIsOne) {
  int built = 0;
  // Set before OnStateEnter, which is when the brush is built.
  GameplayStageRecolor::SelectedBrushProvider = [&built] {
    Prefab p = RecolorContent::DefaultBrush();
    // The original builder is copied out first, because p.build is replaced below and the new one
    // has to call it.
    auto build = p.build;
    p.build = [build, &built](GameObject& root) {
      ++built;
      build(root);
      root.SetName("SkinBrush");
    };
    return p;
  };
  GameplayStageRecolor* s = MakeStage(BrushControlType::Swipe);
  s->OnStateEnter();
  EXPECT_EQ(built, 1);
  ASSERT_NE(s->GetBrush(), nullptr);
  EXPECT_EQ(s->GetBrush()->name(), "SkinBrush");
}

TEST_F(RecolorStageTest, TheActiveColourGoesToTheBrushAndItsTargetRingsShine) {
  stage->SetActiveColor(BLUE);
  ExpectColor(stage->GetBrush()->GetColor(), BLUE, "brush");
  // Half the rings are expected, which holds because blue goes to even indices; RING_COUNT has to
  // stay even for this, and above 8 for the rings used further down.
  ASSERT_EQ(stage->TargetDeformElements().size(), static_cast<std::size_t>(RING_COUNT / 2));
  for (DeformElement* r : stage->TargetDeformElements()) EXPECT_TRUE(ColorsEqual(r->TargetColor(), BLUE));
  EXPECT_EQ(stage->StartColors().size(), stage->TargetDeformElements().size());
  EXPECT_TRUE(stage->IsShining());
  // The shine begins in the frame the colour is chosen; red rings are left as they are.
  ExpectColor(rings[0]->GetColor(), Plus(START, 0.1f), "target at factor 0");
  ExpectColor(rings[1]->GetColor(), START, "not a target");
}

// Half-second frames move the factor by 0.5, so one way takes a second. An overshoot is clamped
// and turns the direction, which is why each end shows for two frames here.
TEST_F(RecolorStageTest, TheShineRunsZeroToOneAndBackWithAPeriodOfTwoSeconds) {
  Step(1, 0.5f);
  // Between frames the frame time is the last frame's: the factor is 0.5 after this first step.
  stage->SetActiveColor(BLUE);
  // The factor each half-second frame shows: 0.5, 1, (1.5 -> 1, reversed) 1, 0.5, 0,
  // (-0.5 -> 0, reversed) 0, 0.5, then 1 going up.
  const float whiteAdded[] = {0.15f, 0.2f, 0.2f, 0.15f, 0.1f, 0.1f, 0.15f};
  for (float w : whiteAdded) {
    Step(1, 0.5f);
    ExpectColor(rings[2]->GetColor(), Plus(START, w), "unpainted target");
  }
  // One long frame carries the factor past the end: it stops there and turns.
  Step(1, 5.0f);
  ExpectColor(rings[2]->GetColor(), Plus(START, 0.2f), "clamped at 1");
  Step(1, 0.5f);
  ExpectColor(rings[2]->GetColor(), Plus(START, 0.2f), "clamped at 1, reversed");
  Step(1, 0.5f);
  ExpectColor(rings[2]->GetColor(), Plus(START, 0.15f), "coming back");
}

TEST_F(RecolorStageTest, APaintedTargetStopsShiningAndKeepsItsColour) {
  stage->SetActiveColor(BLUE);
  Step(10);
  // Once a ring has its target colour the shine must leave it alone; otherwise it would overwrite
  // the paint or later restore the old colour.
  rings[4]->SetColor(BLUE);  // what the brush does
  Step(10);
  ExpectColor(rings[4]->GetColor(), BLUE, "painted target");
  stage->SetActiveColor(RED);
  ExpectColor(rings[4]->GetColor(), BLUE, "painted target after the colour change");
  ExpectColor(rings[2]->GetColor(), START, "unpainted target goes back to its start colour");
}

// Shining again must not build on an already brightened ring: the white would add up with every
// choice, and the remembered start colours would drift away from START.
TEST_F(RecolorStageTest, ChoosingAColourAgainRestoresThenShinesFromTheStartColours) {
  stage->SetActiveColor(BLUE);
  Step(20);
  stage->SetActiveColor(BLUE);
  ExpectColor(rings[0]->GetColor(), Plus(START, 0.1f), "a fresh shine from the start colour");
  for (const Color& c : stage->StartColors()) ExpectColor(c, START, "start colour");
  // A ring painted another colour meanwhile shines again when its target is chosen again.
  stage->SetActiveColor(RED);
  // Ring 6 wants blue, so red's shine does not touch it and this paint becomes its start colour
  // for the blue shine that follows.
  rings[6]->SetColor(RED);  // the brush, with red
  stage->SetActiveColor(BLUE);
  ExpectColor(rings[6]->GetColor(), Plus(RED, 0.1f), "a wrongly painted target shines");
}

TEST_F(RecolorStageTest, AColourNoRingWantsColoursTheBrushAndShinesNothing) {
  const Color green{0, 1, 0, 1};
  stage->SetActiveColor(green);
  ExpectColor(stage->GetBrush()->GetColor(), green, "brush");
  EXPECT_TRUE(stage->TargetDeformElements().empty());
  // Shining is on even with no targets; it just has no ring to change.
  EXPECT_TRUE(stage->IsShining());
  Step(30);
  EXPECT_EQ(RingsOf(START).size(), static_cast<std::size_t>(RING_COUNT));
}

TEST_F(RecolorStageTest, ExitAtAnyPhaseRestoresRemovesTheControllerAndPutsTheBrushAway) {
  // The frame counts stop the shine at different factors, and 0 leaves before a single frame has
  // passed.
  for (int frames : {0, 1, 17, 60, 119}) {
    SCOPED_TRACE(frames);
    GameplayStageRecolor* s = MakeStage(BrushControlType::Swipe);
    s->OnStateEnter();
    // Read before SetActiveColor tints the brush, because leaving must bring this colour back.
    const Color paintBefore = s->GetBrush()->GetColor();
    s->SetActiveColor(BLUE);
    rings[8]->SetColor(BLUE);
    Step(frames);
    BrushControllerBase* c = s->CurrentBrushController();
    ASSERT_NE(c, nullptr);
    // Taken before leaving, when the stage still knows its controller; the reference turns null
    // once the object is destroyed, which the Step after the exit completes.
    Ref<BrushControllerBase> controller = c->SelfRef(c);
    s->OnStateExit();
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(s->IsShining());
    EXPECT_EQ(s->CurrentBrushController(), nullptr);
    ASSERT_NE(s->GetBrush(), nullptr) << "the brush is kept, only put away";
    EXPECT_FALSE(s->GetBrush()->gameObject()->activeSelf());
    ExpectColor(s->GetBrush()->GetColor(), paintBefore, "the brush's material as it was");
    Step();
    EXPECT_EQ(controller.Get(), nullptr) << "the controller is destroyed";
    for (int i = 0; i < RING_COUNT; i += 2)
      ExpectColor(rings[static_cast<std::size_t>(i)]->GetColor(), i == 8 ? BLUE : START, "after exit");
    Step(30);
    ExpectColor(rings[0]->GetColor(), START, "no shine after exit");
    // The next round uses the same rings, so the painted one is put back to START.
    rings[8]->SetColor(START);
  }
}

TEST_F(RecolorStageTest, ARingDestroyedMeanwhileIsSkippedWhenTargetsClear) {
  stage->SetActiveColor(BLUE);
  Step(5);
  // Destroyed at once, not at the end of a frame, so the stage still lists a ring that is gone,
  // both while it shines and when it restores colours.
  DestroyImmediate(rings[0]->gameObject());
  Step(5);
  stage->SetActiveColor(RED);
  ExpectColor(rings[2]->GetColor(), START, "the others are restored");
}

}  // namespace
