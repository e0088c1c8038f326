// The thread guide and the thread source in the real game scene, led by a finger on the game screen.
#include "coil/thread_movement.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/thread_object.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/core/scene_manager.h"
#include "support/game_harness.h"
#include "support/game_statics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace sw;

namespace {

class ThreadMovementTest : public test::GameTest {
 protected:
  ThreadMovement* movement = nullptr;
  Transform* guide = nullptr;
  Transform* source = nullptr;
  static constexpr float Y = 1000;  // any height on the game screen
  // The guide's smoothing takes 0.4 s: after 2 s it is within a millimetre of its target.
  static constexpr int SETTLE_FRAMES = 120;
  static constexpr float SETTLED = 2e-3f;

  void SetUp() override {
    Boot();
    Scene* scene = SceneManager::GetSceneByName("GameScene");
    ASSERT_NE(scene, nullptr);
    for (GameObject* root : scene->GetRootGameObjects())
      if (auto* m = root->GetComponentInChildren<ThreadMovement>()) movement = m;
    ASSERT_NE(movement, nullptr);
    ASSERT_TRUE(movement->IsInitialized()) << "the level starts in the twist stage";
    ASSERT_NE(movement->_thread.Get(), nullptr);
    guide = movement->transform();
    source = movement->_thread->transform();
  }
  /// World X of the first and the last ring that can still be wound.
  static std::pair<float, float> WindableSpan() {
    float lo = INFINITY, hi = -INFINITY;
    for (DeformElement* e : GameController::Instance()->GetCoil()->ActiveElements())
      if (e->IsAvailable()) {
        lo = std::min(lo, e->transform()->position().x);
        hi = std::max(hi, e->transform()->position().x);
      }
    return {lo, hi};
  }
  /// Screen x of the guide over the first (last) windable ring, as the game camera shows it.
  float LeftBorder() const { return ScreenX(WindableSpan().first, movement->_leftPosition); }
  float RightBorder() const { return ScreenX(WindableSpan().second, movement->_rightPosition); }
  static float ScreenX(float x, const Vector3& end) {
    return GameController::Instance()->GameCamera()->WorldToScreenPoint({x, end.y, end.z}).x;
  }
  void Move(float x) {
    EventSystem::Enqueue({PointerAction::Move, 0, {x, Y}});
    Frames(1);
  }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
      << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), wanted (" << expected.x << ", " << expected.y
      << ", " << expected.z << ")";
}

}  // namespace

TEST_F(ThreadMovementTest, FingerMapsTheRingSpanOnScreenOntoTheCoilAndClampsBeyondIt) {
  // The guide's two ends sit over the first and the last windable ring.
  const auto [firstRingX, lastRingX] = WindableSpan();
  EXPECT_FLOAT_EQ(movement->_leftPosition.x, firstRingX);
  EXPECT_FLOAT_EQ(movement->_rightPosition.x, lastRingX);
  ASSERT_GT(LeftBorder(), 20.0f) << "the test needs screen room left of the coil";
  ASSERT_LT(RightBorder(), 1060.0f) << "and right of it";
  ASSERT_LT(movement->_leftPosition.x, movement->_rightPosition.x);
  struct Case {
    const char* name;
    float pointerX;
    float f;  // where the guide and the source should end, from left (0) to right (1)
  };
  const Case cases[] = {
      {"left of the left border", LeftBorder() - 20, 0.0f},
      {"on the left border", LeftBorder(), 0.0f},
      {"a quarter of the way", Mathf::Lerp(LeftBorder(), RightBorder(), 0.25f), 0.25f},
      {"on the right border", RightBorder(), 1.0f},
      {"right of the right border", RightBorder() + 20, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Down({c.pointerX, Y});
    // The source follows the finger within the frame; the guide glides after it.
    ExpectNear(source->position(), Mathf::Lerp(movement->_leftThreadPosition, movement->_rightThreadPosition, c.f),
               1e-4f);
    Frames(SETTLE_FRAMES);
    ExpectNear(guide->position(), Mathf::Lerp(movement->_leftPosition, movement->_rightPosition, c.f), SETTLED);
    Up({c.pointerX, Y});
  }
}

TEST_F(ThreadMovementTest, DragsLeadTheGuideAsTouchesDo) {
  Down({LeftBorder(), Y});
  Frames(SETTLE_FRAMES);
  Move(RightBorder() + 50);
  Frames(SETTLE_FRAMES);
  ExpectNear(guide->position(), movement->_rightPosition, SETTLED);
  ExpectNear(source->position(), movement->_rightThreadPosition, 1e-4f);
}

TEST_F(ThreadMovementTest, ReleaseFreezesGuideAndSourceAndANewTouchRetargetsAtOnce) {
  Down({RightBorder(), Y});
  Frames(10);  // the guide is on its way to the right end
  const Vector3 guideAtRelease = guide->position();
  ASSERT_GT(guideAtRelease.x, 0.05f);
  ASSERT_LT(guideAtRelease.x, movement->_rightPosition.x - 0.05f);
  Up({RightBorder(), Y});
  const Vector3 guideHeld = guide->position();
  const Vector3 sourceHeld = source->position();
  ExpectNear(movement->AimTarget(), guideHeld, 1e-6f);
  ExpectNear(movement->ThreadTarget(), sourceHeld, 1e-6f);
  Frames(120);
  ExpectNear(guide->position(), guideHeld, 1e-6f);
  ExpectNear(source->position(), sourceHeld, 1e-6f);

  Down({LeftBorder(), Y});
  ExpectNear(movement->AimTarget(), movement->_leftPosition, 1e-6f);
  // The source jumps to the new finger; the guide glides after it (keeping the speed it had).
  ExpectNear(source->position(), movement->_leftThreadPosition, 1e-4f);
  Frames(SETTLE_FRAMES);
  ExpectNear(guide->position(), movement->_leftPosition, SETTLED);
}

TEST_F(ThreadMovementTest, ThreadEndSweepsAcrossTheRingsAndTurnsAtEachEnd) {
  // The raycaster reports the rings under the guide every frame; each report moves the end by
  // _factorChangeSpeed x dt, and the direction flips where the factor meets 0 or 1.
  const float step = movement->_factorChangeSpeed * DT;
  ASSERT_GT(step, 0.0f);
  std::vector<float> factors{movement->CurrentFactor()};
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    factors.push_back(movement->CurrentFactor());
  }
  int turnsAtOne = 0, turnsAtZero = 0;
  for (std::size_t i = 1; i + 1 < factors.size(); ++i) {
    const float before = factors[i] - factors[i - 1], after = factors[i + 1] - factors[i];
    if (factors[i] == 1.0f && before > 0 && after < 0) ++turnsAtOne;
    if (factors[i] == 0.0f && before < 0 && after > 0) ++turnsAtZero;
    // Away from the ends each frame moves by one step, one way or the other.
    if (factors[i] > 0 && factors[i] < 1 && factors[i - 1] > 0 && factors[i - 1] < 1) {
      EXPECT_NEAR(std::fabs(before), step, 1e-5f) << "frame " << i;
    }
  }
  // 40 frames at 1/12 a frame: the end has turned at both ends at least once.
  EXPECT_GE(turnsAtOne, 1);
  EXPECT_GE(turnsAtZero, 1);
  for (float f : factors) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

TEST(ThreadMovementRules, EndRingIsTheFactorsShareOfTheRingsTruncated) {
  struct Case {
    float factor;
    int rings, index;
  };
  for (Case c :
       {Case{0.99f, 5, 3}, Case{1.0f, 5, 4}, Case{0.5f, 5, 2}, Case{0.0f, 1, 0}, Case{-0.5f, 5, 0}, Case{1.5f, 5, 4}})
    EXPECT_EQ(ThreadMovement::EndRingIndex(c.factor, c.rings), c.index) << c.factor << " of " << c.rings;
}

TEST(ThreadMovementRules, BordersThatMeetLeaveTheFingerAtTheLeftEnd) {
  test::ScopedGameStatics statics;
  ThreadMovement::_leftControlBorder = ThreadMovement::_rightControlBorder = 500;
  for (float x : {0.0f, 500.0f, 900.0f}) EXPECT_EQ(ThreadMovement::FingerFactor(x), 0.0f) << x;
}
