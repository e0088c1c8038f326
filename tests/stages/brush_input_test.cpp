// The brush in the running game: whatever the input does mid-stroke, nothing is left painting.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "core/gameplay_controller.h"
#include "platform/render/input_event.h"
#include "stages/brush.h"
#include "stages/brush_controller_swipe.h"
#include "stages/gameplay_stage_recolor.h"
#include "support/game_harness.h"

#include <functional>

using namespace sw;

namespace {

constexpr Color PAINT{0.9f, 0.2f, 0.4f, 1};
constexpr Color BARE{0.3f, 0.3f, 0.3f, 1};

// Each test starts in the colour stage of a booted game, reached by winding the coil and pressing
// the finish button, with PAINT as the active colour.
class BrushInputTest : public test::GameTest {
 protected:
  GameplayStageRecolor* stage = nullptr;
  const Vector2 finger{540, 1000};

  void SetUp() override {
    Boot();
    Down(finger);
    // The held finger winds the coil meanwhile. It must last until the finish button can be
    // clicked and there are wound rings to paint.
    Frames(130);
    Up(finger);
    ASSERT_TRUE(Click("FinishButton"));
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
    stage = dynamic_cast<GameplayStageRecolor*>(GameplayController::Instance()->GetStageByType(LevelState::Color));
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->IsActive());
    stage->SetActiveColor(PAINT);
  }
  // Null when the stage has no controller or one of another type, so the tests assert the result
  // before using it.
  BrushControllerSwipe* Swipe() const { return dynamic_cast<BrushControllerSwipe*>(stage->CurrentBrushController()); }
  std::vector<DeformElement*> Rings() const { return GameController::Instance()->GetCoil()->AllElements(); }
  // Erases earlier strokes, so that Painted() counts just what is painted afterwards.
  void Bare() {
    for (DeformElement* r : Rings()) r->SetColor(BARE);
  }
  int Painted() const {
    int n = 0;
    for (DeformElement* r : Rings()) n += ColorsEqual(r->GetColor(), PAINT) ? 1 : 0;
    return n;
  }
  // The event is only queued here; the tests run a frame before they look at its effect.
  static void Send(PointerAction a, int id, Vector2 p) { EventSystem::Enqueue({a, id, p}); }
};

TEST_F(BrushInputTest, AStrokePaintsTheWoundRings) {
  BrushControllerSwipe* swipe = Swipe();
  ASSERT_NE(swipe, nullptr);
  Bare();
  Down(finger);
  // 21 moves of 25 pixels with two frames each: the brush gets 42 frames to come down and sweep
  // across the coil.
  for (float x = 300; x <= 800; x += 25) {
    Send(PointerAction::Move, 0, {x, 1000});
    Frames(2);
  }
  EXPECT_TRUE(swipe->IsReady());
  EXPECT_GT(Painted(), 3);
  Up(finger);
  EXPECT_FALSE(swipe->IsTouched());
}

TEST_F(BrushInputTest, EveryWayOfLosingTheFingerMidStrokeStopsTheBrush) {
  struct Case {
    const char* name;
    std::function<void()> letGo;
  };
  const Case cases[] = {
      {"drag off the screen and lift there",
       [] {
         // The point lies outside a 1080 by 1920 screen on both axes, and the lift out there must
         // still end the stroke.
         Send(PointerAction::Move, 0, {-150, 2100});
         Send(PointerAction::Up, 0, {-150, 2100});
       }},
      {"cancelled",
       [] {
         Send(PointerAction::Cancel, 0, {540, 1000});
       }},
      {"focus lost", [] { EventSystem::HandleInputEvent(InputEvent::Of(InputEventType::FocusLost)); }},
      {"window resized", [] { EventSystem::HandleInputEvent(InputEvent::Resize(1080, 1920)); }},
  };
  BrushControllerSwipe* swipe = Swipe();
  ASSERT_NE(swipe, nullptr);
  // The cases share one game and one controller, so anything a case leaves held would also upset
  // the ones after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Down(finger);
    Send(PointerAction::Move, 0, {600, 1000});
    Frames(30);
    ASSERT_TRUE(swipe->IsTouched());
    // Without a brush that is down and touched, the checks after letGo would pass with nothing to
    // stop.
    ASSERT_TRUE(swipe->IsReady());
    c.letGo();
    Frames(1);
    EXPECT_FALSE(swipe->IsTouched());
    EXPECT_FALSE(swipe->IsReady());
    EXPECT_EQ(stage->GetBrush()->transform()->localPosition(), swipe->_endOffset) << "lifted";
    // The stroke has already painted rings. They are wiped after the finger is lost, so the count
    // below shows late painting alone.
    Bare();
    Frames(30);
    EXPECT_EQ(Painted(), 0) << "nothing paints after the finger is gone";
    // The next stroke works as usual.
    Down(finger);
    Frames(30);
    EXPECT_GT(Painted(), 0);
    Up(finger);
    Frames(1);
  }
}

TEST_F(BrushInputTest, ASecondFingerNeitherSteersNorStopsTheFirstOnesStroke) {
  BrushControllerSwipe* swipe = Swipe();
  ASSERT_NE(swipe, nullptr);
  Down({400, 1000});
  Frames(30);
  // Taken after 30 frames of holding still. The second finger then moves more than 500 pixels
  // away, so any steering by it would change this target.
  const Vector3 target = swipe->BrushTarget();
  Send(PointerAction::Down, 1, {900, 1200});
  Send(PointerAction::Move, 1, {950, 1200});
  Frames(2);
  EXPECT_EQ(swipe->BrushTarget(), target);
  Send(PointerAction::Up, 1, {950, 1200});
  Frames(2);
  EXPECT_TRUE(swipe->IsTouched());
  // The lift of finger 1 left the stroke running; this one, from the finger that began it, has to
  // end it.
  Up({400, 1000});
  EXPECT_FALSE(swipe->IsTouched());
  Bare();
  Frames(20);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(BrushInputTest, LeavingTheColourStageTakesTheControllerAndPutsTheBrushAway) {
  Down(finger);
  Frames(30);
  Up(finger);
  ASSERT_TRUE(Click("FinishButton"));
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
  EXPECT_FALSE(stage->IsActive());
  EXPECT_EQ(stage->CurrentBrushController(), nullptr);
  // The brush object outlives the stage's exit and is merely inactive, while the controller is
  // gone.
  ASSERT_NE(stage->GetBrush(), nullptr);
  EXPECT_FALSE(stage->GetBrush()->gameObject()->activeSelf());
  Bare();
  // The same touch that paints in the colour stage must leave the rings bare in the decoration
  // stage.
  Down(finger);
  Frames(30);
  Up(finger);
  EXPECT_EQ(Painted(), 0);
}

}  // namespace
