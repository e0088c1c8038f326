/*
 * Drives a coil's rotation through level state and touch events, then checks its speed factor and
 * orientation after a number of steps. The fixture sets linear ramps of one second each for
 * speeding up and slowing down, so at 60 steps a second the expected factor follows directly from
 * the step count.
 */
#include "coil/coil_rotation.h"
#include "core/level.h"
#include "support/engine_fixture.h"
#include "ui/game_screen.h"

using namespace sw;

class CoilRotationTest : public test::EngineTest {
 protected:
  CoilRotation* rot = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    rot = GameObject::Create("Coil")->AddComponent<CoilRotation>();
    rot->_maxRotationSpeed = 360;
    rot->_increaseSpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
    rot->_increaseDuration = 1.0f;
    rot->_decreaseSpeedCurve = AnimationCurve::Linear(0, 1, 1, 0);
    rot->_decreaseDuration = 1.0f;
    rot->Initialize();
    Level::OnLevelStateChanged.Raise(LevelState::Twist);
  }
  void Touch(bool down) {
    PointerEventData e;
    GameScreen::OnTouchActivityChanged.Raise(e, down);
  }
};

TEST_F(CoilRotationTest, ReleaseHalfwayContinuesFromTheMatchingPointOfTheDecreaseCurve) {
  Touch(true);  // outside a frame: the first step adds nothing
  Step(30);
  EXPECT_NEAR(rot->RotationSpeedFactor(), 0.5f, 0.01f);
  Touch(false);
  // The decrease curve has 0.5 at t = 0.5: the speed keeps falling from 0.5, it does not jump to 1.
  EXPECT_NEAR(rot->RotationSpeedFactor(), 0.5f - 1.0f / 60, 0.012f);
  // Forty steps are about 0.67 seconds, more than the half second left on the ramp, so the factor
  // must have stopped at 0 without running below it.
  Step(40);
  EXPECT_NEAR(rot->RotationSpeedFactor(), 0.0f, 1e-6f);
}

TEST_F(CoilRotationTest, SpinsAboutItsOwnAxisExceptInTheDecorationStage) {
  Touch(true);
  // Ninety steps outlast the one-second ramp, so the coil is turning at full speed.
  Step(90);
  // Local Y lies across the spin axis and shows the turn, while local X is the axis itself and
  // must not move.
  Vector3 before = rot->transform()->TransformDirection({0, 1, 0});
  Step(1);
  Vector3 after = rot->transform()->TransformDirection({0, 1, 0});
  EXPECT_GT(glm::length(after - before), 0.05f);
  EXPECT_NEAR(rot->transform()->TransformDirection({1, 0, 0}).x, 1.0f, 1e-5f);

  Level::OnLevelStateChanged.Raise(LevelState::Decoration);
  Touch(false);
  Touch(true);  // re-planned, but the coil stands still
  before = rot->transform()->TransformDirection({0, 1, 0});
  Step(10);
  EXPECT_NEAR(glm::length(rot->transform()->TransformDirection({0, 1, 0}) - before), 0.0f, 1e-6f);
  // Touches still switch the speed plan in this stage; only the turning is withheld.
  EXPECT_TRUE(rot->IsAccelerating());
}
