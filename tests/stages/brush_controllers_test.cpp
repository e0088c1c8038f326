/*
 * Drives the swipe and drag brush controllers over a coil of test rings and checks where the brush
 * goes and which rings take the paint. BrushControllerTest enters a recolour stage with the chosen
 * control type and tunes the controller as it is built; a fixture for each controller supplies the
 * positions and timings. Tests then raise touch and drag events, step frames where the behaviour
 * needs time, and collect the rings whose colour is PAINT.
 */
#include "coil/thread_movement.h"
#include "recolor_fixture.h"
#include "stages/brush_controller_drag.h"
#include "stages/brush_controller_swipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace sw;

namespace {

constexpr Color START{0.5f, 0.5f, 0.5f, 1};
constexpr Color PAINT{0.1f, 0.3f, 0.9f, 1};

// Both ends are included: Range(3, 16) holds 14 values. `to` must not lie below from - 1, or the
// negative size turns into a huge unsigned one.
std::vector<int> Range(int from, int to) {
  std::vector<int> v(static_cast<std::size_t>(to - from + 1));
  std::iota(v.begin(), v.end(), from);
  return v;
}

class BrushControllerTest : public test::RecolorTest {
 protected:
  GameplayStageRecolor* stage = nullptr;
  // The borders are static members of ThreadMovement, so what a test writes there would outlast
  // it; TearDown puts these values back.
  float savedLeft = 0, savedRight = 0;

  void SetUp() override {
    RecolorTest::SetUp();
    savedLeft = ThreadMovement::_leftControlBorder;
    savedRight = ThreadMovement::_rightControlBorder;
    ColorAll(START);
  }
  void TearDown() override {
    ThreadMovement::_leftControlBorder = savedLeft;
    ThreadMovement::_rightControlBorder = savedRight;
    RecolorTest::TearDown();
  }

  /// Enters the stage with that control type; `tune` adjusts the controller template first.
  template <class C>
  C* Enter(BrushControlType type, bool withRaycaster, std::function<void(C&)> tune) {
    stage = MakeStage(type, withRaycaster);
    for (BrushControlInfo& info : stage->_brushControlInfos) {
      // The lambda needs its own copy of the old function. Reaching it through `info` would make
      // the new function call itself.
      auto build = info._brushControllerBase.build;
      info._brushControllerBase.build = [build, tune](GameObject& root) {
        build(root);
        // The original build has to run first, since it is what puts the component on the object.
        // Controllers of another type are left untuned.
        if (C* c = root.GetComponent<C>()) tune(*c);
      };
    }
    // The wrapped build functions must be in place before this call, because the controller
    // fetched below exists once the stage has been entered.
    stage->OnStateEnter();
    stage->SetActiveColor(PAINT);
    auto* c = dynamic_cast<C*>(stage->CurrentBrushController());
    // ASSERT_NE cannot be used in a function that returns a value, so a controller of the wrong
    // type is reported here and null goes back to the caller.
    EXPECT_NE(c, nullptr);
    return c;
  }
};

// ---- Swipe ----------------------------------------------------------------------------------

class SwipeTest : public BrushControllerTest {
 protected:
  BrushControllerSwipe* swipe = nullptr;
  static constexpr float HEIGHT = 0.1f;

  void EnterSwipe(bool withRaycaster, float inertia = 0.12f) {
    // The thread movement publishes the screen x of the first and the last ring.
    ThreadMovement::_leftControlBorder = ScreenOf({RingX(0), 0, 0}).x;
    ThreadMovement::_rightControlBorder = ScreenOf({RingX(RING_COUNT - 1), 0, 0}).x;
    const float left = RingX(0), right = RingX(RING_COUNT - 1);
    swipe = Enter<BrushControllerSwipe>(BrushControlType::Swipe, withRaycaster, [=](BrushControllerSwipe& c) {
      // The ends are crossed: _leftPosition takes the last ring's x and _rightPosition the first
      // ring's. The steering test still expects the left border to lead to ring 0.
      c._leftPosition = {right, HEIGHT, 0};
      c._rightPosition = {left, HEIGHT, 0};
      c._inertiaDuration = inertia;
      c._delayBeforeRecolor = 0.15f;
    });
  }
  Vector2 AtRing(int i) const { return ScreenOf({RingX(i), 0, 0}); }
};

TEST_F(SwipeTest, TheFingersXSteersTheBrushAlongTheCoilClampedAtBothEnds) {
  EnterSwipe(true);
  struct Case {
    float pointerX;
    float worldX;
  };
  const float leftBorder = ThreadMovement::_leftControlBorder, rightBorder = ThreadMovement::_rightControlBorder;
  const Case cases[] = {{leftBorder, RingX(0)},
                        {rightBorder, RingX(RING_COUNT - 1)},
                        {leftBorder - 300, RingX(0)},
                        {rightBorder + 300, RingX(RING_COUNT - 1)},
                        {0.5f * (leftBorder + rightBorder), 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(swipe->TargetFor(c.pointerX).x, c.worldX, 1e-4f) << c.pointerX;
}

TEST_F(SwipeTest, ATouchReleasedBeforeTheBrushIsDownPaintsNothing) {
  EnterSwipe(true);
  StartRaycaster();
  Touch(AtRing(10), true);
  // 8/60 s is about 0.133 s, just under the 0.15 s of _delayBeforeRecolor. One more frame would
  // reach the delay and the test would lose its point.
  Step(8);  // 8 frames of 1/60 s: still lowering
  EXPECT_FALSE(swipe->IsReady());
  Touch(AtRing(10), false);
  EXPECT_EQ(stage->GetBrush()->transform()->localPosition(), swipe->_endOffset) << "lifted at once";
  // Half a second is well past the delay, so a lowering that carried on after the release would
  // show up as paint.
  Step(30);
  EXPECT_TRUE(RingsOf(PAINT).empty());
}

TEST_F(SwipeTest, OnceDownTheBrushPaintsTheRingsTheRaycasterFindsUnderIt) {
  EnterSwipe(true);
  StartRaycaster();
  Touch(AtRing(14), true);
  // One second covers both the 0.15 s delay and the 0.12 s glide to the finger.
  Step(60);
  EXPECT_TRUE(swipe->IsReady());
  EXPECT_EQ(stage->GetBrush()->transform()->localPosition(), Vector3(0));
  EXPECT_NEAR(pivot->position().x, RingX(14), 1e-3f) << "the brush has glided to the finger";
  EXPECT_NEAR(raycaster->transform()->position().x, pivot->position().x, 1e-5f) << "the raycaster looks below it";
  // The brush rides at HEIGHT above the axis, so its depth on the ring follows from Pythagoras:
  // for a radius of 0.3 it is sqrt(0.09 - 0.01), about 0.283.
  EXPECT_NEAR(pivot->position().z, std::sqrt(RING_RADIUS * RING_RADIUS - HEIGHT * HEIGHT), 0.005f)
      << "on the front of the coil";
  const std::vector<int> painted = RingsOf(PAINT);
  EXPECT_NE(std::find(painted.begin(), painted.end(), 14), painted.end());
  // Lifting stops the painting.
  Touch(AtRing(14), false);
  // Wiping the rings after the lift means that paint found later can only be new.
  ColorAll(START);
  Step(30);
  EXPECT_TRUE(RingsOf(PAINT).empty());
}

TEST_F(SwipeTest, AFastSwipePaintsEveryRingBetweenTwoFrames) {
  // An inertia far shorter than a frame lets the brush reach the finger within the single step
  // below. With the default 0.12 s it would still be on its way and the far rings would stay bare.
  EnterSwipe(false, 0.0001f);  // no raycaster: only the path sweep paints
  Touch(AtRing(0), true);
  Step(30);
  ASSERT_TRUE(swipe->IsReady());
  EXPECT_TRUE(RingsOf(PAINT).size() <= 1u) << "standing still paints no path";
  Drag(AtRing(RING_COUNT - 1));
  Step(1);
  EXPECT_EQ(RingsOf(PAINT), Range(0, RING_COUNT - 1));
}

// ---- Drag -----------------------------------------------------------------------------------

class DragTest : public BrushControllerTest {
 protected:
  BrushControllerDrag* drag = nullptr;
  void EnterDrag() {
    drag = Enter<BrushControllerDrag>(BrushControlType::Drag, false, [](BrushControllerDrag& c) {
      c._minWorldPosition = {0, -0.2f, 0};
      c._maxWorldPosition = {0, 0.25f, 0};
      c._defaultPosition = {1.5f, 0.5f, 0.5f};
      c._fingerOffset = {0, 250, 0};
    });
  }
  /// The pointer that puts the brush on the front of ring i.
  Vector2 FingerFor(int i) const { return ScreenOf({RingX(i), 0, 0}) - Vector2(0, drag->FINGER_OFFSET().y); }
};

TEST_F(DragTest, TheBrushSitsAboveTheFingerByTheOffsetScaledToTheScreen) {
  struct Case {
    int height;
    float pixels;
  };
  // The offset of 250 pixels belongs to a height of 2560 and scales with it: 250 * 1920 / 2560 =
  // 187.5.
  for (Case c : {Case{2560, 250}, Case{1280, 125}, Case{1920, 187.5f}}) {
    Screen::SetSize(c.height * 9 / 16, c.height);
    EnterDrag();
    EXPECT_FLOAT_EQ(drag->FINGER_OFFSET().y, c.pixels) << c.height;
    EXPECT_FLOAT_EQ(drag->FINGER_OFFSET().x, 0) << c.height;
    // The next round makes and enters a new stage under another screen size, so this one is left
    // first.
    stage->OnStateExit();
  }
}

TEST_F(DragTest, WithoutAFingerTheBrushWaitsAtItsDefaultPlace) {
  EnterDrag();
  EXPECT_EQ(pivot->position(), drag->_defaultPosition);
  Touch(FingerFor(5), true);
  // No frame is stepped in this test: the touch event itself moves the brush, and the release puts
  // it back.
  EXPECT_NE(pivot->position(), drag->_defaultPosition);
  Touch(FingerFor(5), false);
  EXPECT_EQ(pivot->position(), drag->_defaultPosition);
  EXPECT_FALSE(drag->IsDragging());
}

TEST_F(DragTest, AFingerLowOnTheScreenKeepsTheBrushAtItsLowestHeight) {
  EnterDrag();
  Touch({540, 0}, true);
  EXPECT_FLOAT_EQ(pivot->position().y, -0.2f);
  // The upper limit is checked too: near the top of the screen the height stops at
  // _maxWorldPosition.
  Drag({540, 1919});
  EXPECT_FLOAT_EQ(pivot->position().y, 0.25f);
}

TEST_F(DragTest, TheFirstEventPaintsTheContactLaterOnesEveryRingCrossed) {
  EnterDrag();
  Touch(FingerFor(3), true);
  EXPECT_EQ(RingsOf(PAINT), std::vector<int>{3}) << "only what the brush touches";
  EXPECT_NEAR(pivot->position().z, RING_RADIUS, 0.01f) << "on the coil's front";
  Drag(FingerFor(16));  // one event however far the finger went
  EXPECT_EQ(RingsOf(PAINT), Range(3, 16));
  // A new touch starts without a path: the rings since the last position stay as they are.
  Touch(FingerFor(16), false);
  ColorAll(START);
  // The last touch ended at ring 16. Had its position been kept, this touch would paint 8 to 16
  // instead of ring 8 alone.
  Touch(FingerFor(8), true);
  EXPECT_EQ(RingsOf(PAINT), std::vector<int>{8});
}

TEST_F(DragTest, ARingThatIsNotATargetIsPaintedAllTheSame) {
  // The green target differs from PAINT, so the check below shows that the active colour is
  // applied whatever the ring's target is.
  rings[5]->SetTargetColor(Color(0, 1, 0, 1));
  EnterDrag();
  Touch(FingerFor(5), true);
  EXPECT_TRUE(ColorsEqual(rings[5]->GetColor(), PAINT));
}

}  // namespace
