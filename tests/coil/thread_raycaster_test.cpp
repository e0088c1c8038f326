#include "coil/thread_raycaster.h"
#include "coil/coil_rotation.h"
#include "coil_fixture.h"
#include "core/level.h"
#include "ui/game_screen.h"

#include <cmath>

#include <algorithm>
#include <cmath>

using namespace sw;

TEST(ThreadRaycasterSteps, FixedStepsAtLongFrames) {
  struct Case {
    float dt;
    int steps;
  };
  for (Case c :
       {Case{1.0f / 120, 1}, Case{1.0f / 60, 1}, Case{1.0f / 30, 2}, Case{0.05f, 2}, Case{0.1f, 6}, Case{2.0f, 120}})
    EXPECT_EQ(ThreadRaycaster::StepCount(c.dt), c.steps) << "dt " << c.dt;
}

TEST(ThreadRaycasterFactors, CatchUpFavoursRingsBelowTheLocalAverage) {
  // Heights 0.1, 0.1, 0.4: the average is 0.2.
  EXPECT_FLOAT_EQ(ThreadRaycaster::CatchUpFactor(0.1f, 0.2f), 3.0f);
  EXPECT_FLOAT_EQ(ThreadRaycaster::CatchUpFactor(0.4f, 0.2f), 1.0f);
  EXPECT_FLOAT_EQ(ThreadRaycaster::CatchUpFactor(0.0f, 0.2f), 5.0f);
}

class ThreadRaycasterTest : public test::CoilTest {
 protected:
  ThreadRaycaster* ray = nullptr;
  void SetUp() override {
    CoilTest::SetUp();
    GameObject* guide = GameObject::Create("Guide");
    guide->transform()->SetPosition({0, 2, 0});
    ray = guide->AddComponent<ThreadRaycaster>();
    ray->_targetHeightCurve = AnimationCurve::Linear(0, 0, 1, 1);
    ray->_targetHeightOverCurve = AnimationCurve::Linear(0, 0, 1, 1);
    ray->Initialize();
  }
  /// A coil whose rotation spins up linearly over one second while a finger is held, and a
  /// raycaster listening to it; every growth factor but the catch-up one is 1.
  CoilRotation* SpinnableCoil() {
    GameObject* coilObj = GameObject::Create("Coil");
    auto* rot = coilObj->AddComponent<CoilRotation>();
    rot->_increaseSpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
    rot->_increaseDuration = 1.0f;
    auto* coil = coilObj->AddComponent<Coil>();
    ray->_coil = coil->SelfRef(coil);
    ray->_targetHeightCurve = AnimationCurve::Constant(0, 1, 1);
    ray->Initialize();
    rot->Initialize();
    return rot;
  }
  /// Holds a finger on the game screen for the given frames.
  void Hold(int frames) {
    PointerEventData e;
    GameScreen::OnTouchActivityChanged.Raise(e, true);
    Step(frames);
  }
  /// Rings side by side under the guide, each given its height; their colliders keep the bare
  /// shape, so the probe meets them all the same.
  std::vector<DeformElement*> RingsUnderTheGuide(std::initializer_list<float> heights) {
    auto rings = MakeRings(static_cast<int>(heights.size()), 0.02f, 0.2f);
    auto h = heights.begin();
    for (auto* r : rings) {
      r->transform()->SetPosition(r->transform()->position() - Vector3(0.02f, 0, 0));
      r->SetTargetHeight(10.0f);
      r->SetHeight(*h++);
    }
    return rings;
  }
};

TEST_F(ThreadRaycasterTest, TargetFactorSwitchesCurvesPastTheBorder) {
  // Below T + 0.2 the curve is read at h / T; from there on the over-curve at h / 2.
  EXPECT_FLOAT_EQ(ray->TargetFactor(0.25f, 0.5f), Mathf::Lerp(0.1f, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(ray->TargetFactor(0.69f, 0.5f), Mathf::Lerp(0.1f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(ray->TargetFactor(0.8f, 0.5f), Mathf::Lerp(0.1f, 1.0f, 0.4f));
  // A target of 0: x is infinite and the curve's last value applies.
  EXPECT_FLOAT_EQ(ray->TargetFactor(0.1f, 0.0f), 1.0f);
}

TEST_F(ThreadRaycasterTest, ProbeListsRingsNearestFirstAlongTheAxis) {
  // Thin rings at +0.03, -0.01 and +0.02 from the hit point; a slab with no ring catches the ray.
  for (float x : {0.03f, -0.01f, 0.02f}) {
    auto r = MakeRings(1, 0.008f, 0.2f);
    r[0]->transform()->SetPosition({x, 0, 0});
  }
  GameObject* slab = GameObject::Create("Slab");
  slab->transform()->SetPosition({0, 0.19f, 0});
  slab->AddComponent<BoxCollider>()->SetSize({0.004f, 0.02f, 0.4f});
  Level::OnLevelStateChanged.Raise(LevelState::Color);  // brush radius, no growth
  std::vector<float> xs;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& rings) {
    for (auto* r : rings) xs.push_back(r->transform()->position().x);
  });
  ray->Probe(1.0f / 60);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_FLOAT_EQ(xs[0], -0.01f);
  EXPECT_FLOAT_EQ(xs[1], 0.02f);
  EXPECT_FLOAT_EQ(xs[2], 0.03f);
}

TEST_F(ThreadRaycasterTest, DenseRingsAreAllCollectedBeforeTheNearestAreChosen) {
  // 200 rings 0.0004 apart: the brush (radius 0.05) around the guide at x = 0.07 holds about 150
  // of them, far more than a probe's first buffer. The nearest must lead the list, and none
  // within the radius may be missing.
  auto rings = MakeRings(200, 0.0004f, 0.2f);
  ray->transform()->SetPosition({0.07f, 2, 0});
  Level::OnLevelStateChanged.Raise(LevelState::Color);  // brush radius, no growth
  std::vector<DeformElement*> listed;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& rs) { listed = rs; });
  ray->Probe(1.0f / 60);
  sub.Reset();
  ASSERT_FALSE(listed.empty());
  const float r = ray->ProbeRadius();
  auto dx = [](DeformElement* e) { return std::fabs(e->transform()->position().x - 0.07f); };
  EXPECT_LT(dx(listed.front()), 0.0003f) << "the ring right under the guide comes first";
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_LE(dx(listed[i - 1]), dx(listed[i])) << "at " << i;
  std::size_t within = 0;
  for (DeformElement* e : rings) {
    const bool kept = std::find(listed.begin(), listed.end(), e) != listed.end();
    if (dx(e) < r - 0.001f) {
      ++within;
      EXPECT_TRUE(kept) << e->gameObject()->name();
    } else if (dx(e) > r + 0.001f) {
      EXPECT_FALSE(kept) << e->gameObject()->name();
    }
  }
  EXPECT_GT(within, 64u);
}

TEST_F(ThreadRaycasterTest, CoilAtRestProbesAPointAndGrowsNothing) {
  auto rings = MakeRings(5, 0.05f, 0.2f);
  for (auto* r : rings) r->transform()->SetPosition(r->transform()->position() - Vector3(0.1f, 0, 0));
  int events = 0;
  std::size_t listed = 0;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& l) {
    ++events;
    listed = l.size();
  });
  ray->Probe(1.0f / 60);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(listed, 1u) << "radius 0 meets only the ring under the hit point";
  for (auto* r : rings) EXPECT_NEAR(r->Height(), 0.2f, 1e-6f);
}

TEST_F(ThreadRaycasterTest, StalledFrameGrowsByTheFixedStepRule) {
  auto rings = MakeRings(1, 0.05f, 0.2f);
  // Every factor at 1: far below a target whose curve is flat at 1, alone under the thread.
  rings[0]->SetTargetHeight(10.0f);
  ray->_targetHeightCurve = AnimationCurve::Constant(0, 1, 1);
  GameObject* coilObj = GameObject::Create("Coil");
  auto* rot = coilObj->AddComponent<CoilRotation>();
  rot->_increaseSpeedCurve = AnimationCurve::Constant(0, 1, 1);
  rot->_increaseDuration = 0.01f;
  auto* coil = coilObj->AddComponent<Coil>();
  ray->_coil = coil->SelfRef(coil);
  ray->Initialize();
  rot->Initialize();
  rot->OnRotateSpeedFactorChanged.Raise(1.0f);
  ray->Probe(0.1f);  // six steps at full speed, all factors 1
  EXPECT_NEAR(rings[0]->Height(), 0.2f + 6 * 0.06f / 60.0f, 1e-5f);
}

TEST_F(ThreadRaycasterTest, GrowthStepTakesTheAverageBeforeAnyRingChanges) {
  CoilRotation* rot = SpinnableCoil();
  Hold(61);
  ASSERT_FLOAT_EQ(ray->RotateSpeedCoeff(), 1.0f);
  // Heights 0.1, 0.1 and 0.4 average 0.2: the low rings grow three times as fast as the high one,
  // each by the rule read at the heights the step started from.
  auto rings = RingsUnderTheGuide({0.1f, 0.1f, 0.4f});
  std::vector<DeformElement*> listed;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& l) { listed = l; });
  ray->Probe(ThreadRaycaster::STEP);
  sub.Reset();
  ASSERT_EQ(listed.size(), 3u) << "all three rings lie under the probe";
  const float base = ray->_sizeIncrementation * ThreadRaycaster::STEP;
  EXPECT_NEAR(rings[0]->Height(), 0.1f + 3 * base, 2e-6f);
  EXPECT_NEAR(rings[1]->Height(), 0.1f + 3 * base, 2e-6f);
  EXPECT_NEAR(rings[2]->Height(), 0.4f + base, 2e-6f);
  EXPECT_TRUE(rot->IsAccelerating());
}

TEST_F(ThreadRaycasterTest, GrowthStepOverEmptyRingsGrowsThemAtTheBaseRate) {
  SpinnableCoil();
  Hold(61);
  // Every ring at 0: an average of 0 counts as "at the average", not as a division by zero.
  auto rings = RingsUnderTheGuide({0.0f, 0.0f, 0.0f});
  ray->GrowStep(rings);
  const float base = ray->_sizeIncrementation * ThreadRaycaster::STEP;
  for (auto* r : rings) {
    EXPECT_TRUE(std::isfinite(r->CachedHeight()));
    EXPECT_FLOAT_EQ(r->CachedHeight(), base);
  }
}

TEST_F(ThreadRaycasterTest, ColourStageGrowsNothingAtAnyCoilSpeed) {
  SpinnableCoil();
  Level::OnLevelStateChanged.Raise(LevelState::Color);
  auto rings = RingsUnderTheGuide({0.2f, 0.2f, 0.2f});
  int events = 0;
  std::size_t listed = 0;
  auto sub = ray->OnElementsRaycasted.Subscribe([&](std::vector<DeformElement*>& l) {
    ++events;
    listed = l.size();
  });
  // At rest, half way up and at full speed, through the frame loop; then a long frame. (A touch
  // takes the first step of the spin-up at once, so 29 held frames make 30 sixtieths.)
  struct Case {
    int heldFrames;
    float speed;
  };
  for (Case c : {Case{0, 0.0f}, Case{29, 0.5f}, Case{30, 1.0f}}) {
    if (c.heldFrames > 0) Hold(c.heldFrames);
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    ASSERT_NEAR(ray->RotateSpeedCoeff(), c.speed, 1e-5f);
    events = 0;
    Step(1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(listed, 3u) << "the brush radius, whatever the speed";
    for (auto* r : rings) EXPECT_NEAR(r->Height(), 0.2f, 1e-6f);
  }
  Step(1, 0.1f);
  for (auto* r : rings) EXPECT_NEAR(r->Height(), 0.2f, 1e-6f);
  sub.Reset();
}
