/*
 * Exercises one decoration as it is created, taken, dragged and placed, together with the lift
 * that keeps it above the finger. The fixture builds a small coil of rings and a disabled game
 * controller, so a held decoration has a surface to settle on once a frame is stepped. Tests move
 * it by setting its transform and then calling OnDragged, and read its depth after Step. Its
 * announcements go through static events, which the fixture records as pairs of name and
 * decoration so that their order can be compared.
 */
#include "stages/decoration.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"
#include "support/ring_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sw;

TEST(DecorationFingerOffset, IsTwoHundredFiftyPixelsOfTheReferenceScreen) {
  struct Case {
    int screenHeight;
    float lift;
  };
  // The lift grows in step with the screen height: 250 * height / 2560, so 1920 gives 187.5 and
  // 960 gives 93.75.
  for (Case c : {Case{1280, 125.0f}, Case{2560, 250.0f}, Case{1920, 187.5f}, Case{960, 93.75f}}) {
    const Vector3 offset = Decoration::FingerOffsetFor(c.screenHeight);
    EXPECT_FLOAT_EQ(offset.x, 0.0f) << c.screenHeight;
    EXPECT_FLOAT_EQ(offset.y, c.lift) << c.screenHeight;
    EXPECT_FLOAT_EQ(offset.z, 0.0f) << c.screenHeight;
  }
}

namespace {

// Fixes the screen at 1080 x 1920, so the lift is 187.5 px unless a test sets another size before
// the first use of FINGER_OFFSET.
class DecorationTest : public test::EngineTest {
 protected:
  static constexpr float RING_RADIUS = 0.3f;
  /// The rings are 24-sided: their flats lie up to 3 mm inside the circle.
  static constexpr float TOLERANCE = 4e-3f;

  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
  }
  // The recording handlers write into this fixture, so they are dropped first, while the engine is
  // still up.
  void TearDown() override {
    subscriptions.clear();
    EngineTest::TearDown();
  }

  /// A game controller whose coil stands at coilPosition, with rings along x there (so the
  /// surface in front of the coil is at coilPosition.z + the ring radius). The controller is kept
  /// from building a level: these tests need only its coil.
  Coil* MakeGame(const Vector3& coilPosition) {
    GameObject* coilObj = GameObject::Create("Coil");
    coilObj->transform()->SetPosition(coilPosition);
    auto* coil = coilObj->AddComponent<Coil>();
    GameObject* root = GameObject::Create("Rings", coilObj->transform());
    // The root is shifted along x so that rings lie in front of x = 0, where the tests hold their
    // decorations.
    root->transform()->SetLocalPosition({-0.2f, 0, 0});
    coil->_root = root->transform()->SelfRef(root->transform());
    test::MakeTestRings(9, 0.05f, RING_RADIUS, root->transform());
    auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);
    gc->_coil = coil->SelfRef(coil);
    return coil;
  }

  // Call MakeGame first if the test needs a game: the decoration is expected to be active as soon
  // as this returns, with no Step between. The id is set only after the component has been added.
  static Decoration* MakeDecoration(const std::string& id = "heart", const Vector3& at = {0, 0, 0}) {
    GameObject* go = GameObject::Create("Decoration");
    go->transform()->SetPosition(at);
    auto* d = go->AddComponent<Decoration>();
    d->_id = id;
    return d;
  }

  // Handlers run in the order they subscribe, as the drag test with a second listener shows, so
  // call this before adding a listener that raises further events. The handles are kept in the
  // fixture because the recording has to outlive this call.
  void Record() {
    subscriptions.push_back(Decoration::OnDecorationTaken.Subscribe([this](Decoration* d) {
      events.push_back({"taken", d});
    }));
    subscriptions.push_back(Decoration::OnDecorationDragged.Subscribe([this](Decoration* d) {
      events.push_back({"dragged", d});
    }));
    subscriptions.push_back(Decoration::OnDecorationPlaced.Subscribe([this](Decoration* d) {
      events.push_back({"placed", d});
    }));
  }

  // The defaulted comparison lets a whole vector of events be checked at once; decorations are
  // compared by address, not by id.
  struct Heard {
    std::string event;
    Decoration* decoration;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> events;
  std::vector<EventSubscription> subscriptions;
};

}  // namespace

TEST_F(DecorationTest, FingerOffsetIsTakenFromTheScreenOnceARun) {
  Screen::SetSize(720, 1280);
  EXPECT_FLOAT_EQ(Decoration::FINGER_OFFSET().y, 125.0f);
  Screen::SetSize(1440, 2560);
  EXPECT_FLOAT_EQ(Decoration::FINGER_OFFSET().y, 125.0f) << "kept from its first use";
  // A new run measures its own screen.
  engine.reset();
  // The old engine is gone before this one is built. Assignment alone would construct the new
  // engine while the old one still lived.
  engine = std::make_unique<Engine>();
  Screen::SetSize(1440, 2560);
  EXPECT_FLOAT_EQ(Decoration::FINGER_OFFSET().y, 250.0f);
}

// Rings stand right behind the decoration here, so it is the missing game, not a missing surface,
// that leaves it at z = 2.
TEST_F(DecorationTest, WithoutAGameItStaysInactiveAndFollowsNoSurface) {
  test::MakeTestRings(3, 0.05f, RING_RADIUS);
  Decoration* d = MakeDecoration("heart", {0.05f, 0.1f, 2.0f});
  EXPECT_FALSE(d->IsActive());
  Step(3);
  EXPECT_FLOAT_EQ(d->transform()->position().z, 2.0f);
  EXPECT_EQ(d->Id(), "heart");
}

TEST_F(DecorationTest, InAGameItBecomesActiveAtTheCoilsDepth) {
  MakeGame({0.5f, -0.25f, -1.5f});
  Decoration* d = MakeDecoration();
  EXPECT_TRUE(d->IsActive());
  // The default position is the coil's whole position, x and y included, not just its depth.
  EXPECT_EQ(d->DefaultPosition(), Vector3(0.5f, -0.25f, -1.5f));
}

TEST_F(DecorationTest, HeldItLiesOnTheSurfaceFacingTheCameraOrAtTheCoilsDepthBesideIt) {
  MakeGame({0, 0, -1.0f});
  struct Case {
    const char* where;
    Vector2 xy;
    float startZ;
    float expectedZ;
  };
  const float y = 0.1f;
  // At height y the front of a ring of radius r lies sqrt(r² - y²) before the axis: sqrt(0.09 -
  // 0.01) = 0.283, so the expected depth is about -0.717. The starts at z = 3 and z = -4 must both
  // end there, which shows that the old depth has no influence.
  const float front = -1.0f + std::sqrt(RING_RADIUS * RING_RADIUS - y * y);
  for (Case c : {Case{"over the coil, from in front", {0.0f, y}, 3.0f, front},
                 Case{"over the coil, from behind it", {0.0f, y}, -4.0f, front},
                 Case{"beside the coil", {1.5f, y}, 0.7f, -1.0f}, Case{"above the coil", {0.0f, 0.9f}, 0.7f, -1.0f}}) {
    Decoration* d = MakeDecoration("star", {c.xy.x, c.xy.y, c.startZ});
    d->OnTaken();
    Step();
    const Vector3 p = d->transform()->position();
    EXPECT_NEAR(p.z, c.expectedZ, TOLERANCE) << c.where;
    // Following the surface may change z only; x and y must come through exactly.
    EXPECT_FLOAT_EQ(p.x, c.xy.x) << c.where;
    EXPECT_FLOAT_EQ(p.y, c.xy.y) << c.where;
    d->OnPlaced();
    // Destruction takes effect during the following Step, so the next case starts without this
    // decoration.
    Destroy(d->gameObject());
    Step();
  }
}

// Resting on its own sphere would put it about 0.05 too far forward, over ten times TOLERANCE, and
// the three steps leave room for such an error to build up.
TEST_F(DecorationTest, ItsOwnColliderDoesNotHoldItUp) {
  MakeGame({0, 0, 0});
  Decoration* d = MakeDecoration("button", {0, 0, 2});
  GameObject* body = GameObject::Create("Body", d->transform());
  body->AddComponent<SphereCollider>()->SetRadius(0.05f);
  d->OnTaken();
  Step(3);
  EXPECT_NEAR(d->transform()->position().z, RING_RADIUS, TOLERANCE);
}

TEST_F(DecorationTest, DraggedUnderTheFingerItSitsTheFingerOffsetAboveItOnTheSurface) {
  Coil* coil = MakeGame({0, 0, 0});
  GameObject* camObj = GameObject::Create("Camera");
  camObj->transform()->SetPosition({0, 0, 6});
  auto* camera = camObj->AddComponent<Camera>();
  Decoration* d = MakeDecoration();
  d->OnTaken();
  // The position is set before OnDragged, so that listeners see the decoration where the finger
  // has just brought it.
  auto dragTo = [&](Vector2 finger) {
    d->transform()->SetPosition(Decoration::PositionUnderFinger(*camera, finger, coil->transform()->position().z));
    d->OnDragged();
  };
  const Vector2 centre(540, 960);
  // Aims below the centre by the lift, at (540, 772.5), so that the decoration itself lands on the
  // middle of the screen and thus on the coil's axis.
  const Vector2 finger = centre - Vector2(Decoration::FINGER_OFFSET());
  dragTo(finger);
  Step();
  Vector3 p = d->transform()->position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_NEAR(p.z, RING_RADIUS, TOLERANCE) << "on the ring in front of the coil's axis";
  // Projected at z = 0, the coil's depth, because that is the plane PositionUnderFinger works in;
  // the settling onto the ring comes afterwards.
  const Vector3 onScreen = camera->WorldToScreenPoint({p.x, p.y, 0});
  EXPECT_NEAR(onScreen.y - finger.y, 187.5f, 0.05f) << "250 px of 2560 on a 1920 px screen";
  EXPECT_NEAR(onScreen.x - finger.x, 0.0f, 0.05f);

  // Dragged off the coil sideways, it drops back to the coil's depth.
  dragTo(finger + Vector2(400, 0));
  Step();
  EXPECT_NEAR(d->transform()->position().z, 0.0f, 1e-4f);
  dragTo(finger);
  Step();
  EXPECT_NEAR(d->transform()->position().z, RING_RADIUS, TOLERANCE);
}

TEST_F(DecorationTest, TakenDraggedAndPlacedAreAnnouncedInOrderAndPlacedStaysPut) {
  MakeGame({0, 0, 0});
  Record();
  Decoration* d = MakeDecoration("bow", {2, 0, 0});
  d->OnPlaced();  // created in a level it is active until first placed
  EXPECT_FALSE(d->IsActive());
  // Forgets the "placed" of the setup above, so that the list holds one full round from taken to
  // placed.
  events.clear();

  d->OnTaken();
  EXPECT_TRUE(d->IsActive());
  d->transform()->SetPosition({0, 0.05f, 5});
  d->OnDragged();
  d->OnDragged();
  Step();
  // sqrt(0.09 - 0.0025) is about 0.296, reached from z = 5 in one step.
  EXPECT_NEAR(d->transform()->position().z, std::sqrt(RING_RADIUS * RING_RADIUS - 0.05f * 0.05f), TOLERANCE);
  d->OnPlaced();
  EXPECT_FALSE(d->IsActive());
  EXPECT_EQ(events, (std::vector<Heard>{{"taken", d}, {"dragged", d}, {"dragged", d}, {"placed", d}}));

  // Placed, it no longer follows anything.
  d->transform()->SetPosition({0, 0.05f, 5});
  Step(2);
  EXPECT_FLOAT_EQ(d->transform()->position().z, 5.0f);
}

// Placing from within the event must end the hold cleanly and be announced once. The recorder
// subscribed before the snapping listener, so it notes "dragged" before the nested "placed"
// arrives.
TEST_F(DecorationTest, AListenerMayPlaceItFromInsideTheDragEvent) {
  MakeGame({0, 0, 0});
  Record();
  // The decoration stage's help snaps a decoration while it is being dragged.
  auto snap = Decoration::OnDecorationDragged.Subscribe([](Decoration* d) {
    d->SetCanMove(false);
    d->OnPlaced();
  });
  Decoration* d = MakeDecoration();
  d->OnTaken();
  d->OnDragged();
  EXPECT_FALSE(d->IsActive());
  EXPECT_FALSE(d->CanMove());
  EXPECT_EQ(events, (std::vector<Heard>{{"taken", d}, {"dragged", d}, {"placed", d}}));
}

TEST_F(DecorationTest, CanMoveIsTrueUntilSomeoneFixesIt) {
  Decoration* d = MakeDecoration();
  EXPECT_TRUE(d->CanMove());
  d->SetCanMove(false);
  d->OnTaken();
  d->OnPlaced();
  EXPECT_FALSE(d->CanMove()) << "taking and placing leave it to the stage";
  d->SetCanMove(true);
  EXPECT_TRUE(d->CanMove());
}

// Needs no game, since PositionUnderFinger is given the camera and the depth. The result is
// projected back to the screen, where it must appear 187.5 px above the finger, also with the
// camera off centre and the coil nearer or farther.
TEST_F(DecorationTest, UnderTheFingerMeansTheFingerOffsetAboveItAtTheCoilsDepth) {
  GameObject* camObj = GameObject::Create("Camera");
  auto* camera = camObj->AddComponent<Camera>();
  struct Case {
    float cameraZ, coilZ;
    Vector2 finger;
  };
  for (Case c : {Case{6, 0, {540, 960}}, Case{7.2f, -1.5f, {100, 300}}, Case{3, 1, {1000, 1800}}}) {
    camObj->transform()->SetPosition({0.5f, 1.0f, c.cameraZ});
    const Vector3 p = Decoration::PositionUnderFinger(*camera, c.finger, c.coilZ);
    EXPECT_NEAR(p.z, c.coilZ, 1e-4f) << c.cameraZ;
    const Vector3 s = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, c.finger.x, 0.05f) << c.cameraZ;
    EXPECT_NEAR(s.y, c.finger.y + 187.5f, 0.05f) << c.cameraZ;
  }
}
