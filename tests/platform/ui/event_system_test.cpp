/*
 * Feeds pointer input to the event system and checks which object is hit, which handlers hear of
 * it and when a press counts as a click. The hit tests call RaycastTop directly; the routing tests
 * send presses, moves and releases and read back the calls a PointerRecorder has stored. Positions
 * are written in canvas units, and Px turns them into screen pixels. Pointer events wait in a
 * queue until Step runs, whereas a lost focus or ReleaseAll takes effect at once.
 */
#include "platform/ui/event_system.h"

#include "platform/render/input_event.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_test_support.h"

using namespace sw;
using namespace sw::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class EventSystemTest : public UITest {};

// ---------------------------------------------------------------------------------------------
// Hit-testing

TEST_F(EventSystemTest, EventSystem_RaycastPicksTheTopmostTarget) {
  UIImage* back = Image("Back", {0, 0, 1440, 2560});
  UIImage* front = Image("Front", {100, 100, 400, 400});
  GameObject* overlay = MakeCanvas("Overlay", 1);
  // Made earlier in its tree but on a higher canvas: still on top.
  UIImage* popup = Image(overlay->transform(), "Popup", {300, 300, 400, 400});
  // Its position is relative to the popup, so on the canvas it covers 300 to 350 on both axes, and
  // the point 310, 310 lies in both.
  UIImage* popupChild = Image(popup->transform(), "PopupChild", {0, 0, 50, 50});

  EXPECT_EQ(EventSystem::RaycastTop(Px({50, 50})), back);
  EXPECT_EQ(EventSystem::RaycastTop(Px({150, 150})), front);       // later sibling over earlier
  EXPECT_EQ(EventSystem::RaycastTop(Px({450, 450})), popup);       // higher canvas over both
  EXPECT_EQ(EventSystem::RaycastTop(Px({310, 310})), popupChild);  // child over its parent
  EXPECT_EQ(EventSystem::RaycastTop(Px({1500, 50})), nullptr);     // off the canvas
}

// Front lies over Back, so once Front is hidden in one of these ways the same point must fall
// through to Back. A result of nullptr would mean the ray had stopped at Front instead of passing
// it.
TEST_F(EventSystemTest, EventSystem_RaycastSkipsWhatCannotBeHit) {
  struct Case {
    const char* name;
    std::function<void(UIImage&)> hide;
  };
  // Each entry switches off one condition for being hit and leaves the others as they were, so a
  // failure names the condition that is not honoured.
  const Case cases[] = {
      {"inactive object", [](UIImage& g) { g.gameObject()->SetActive(false); }},
      {"inactive parent", [](UIImage& g) { g.transform()->parent()->gameObject()->SetActive(false); }},
      {"disabled graphic", [](UIImage& g) { g.SetEnabled(false); }},
      {"not a raycast target", [](UIImage& g) { g.raycastTarget = false; }},
      {"group lets touches through",
       [](UIImage& g) { g.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"squashed to nothing",
       [](UIImage& g) {
         g.transform()->SetLocalScale({0, 0, 1});
       }},
  };
  UIImage* back = Image("Back", {0, 0, 1440, 2560});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parent per case gives the inactive parent case something to switch off without
    // touching the canvas or Back.
    GameObject* holder = CreateUIObject("Holder", canvas->transform());
    // Stretched over the canvas, the holder makes Front's coordinates the same as canvas
    // coordinates.
    RT(holder)->Stretch();
    UIImage* front = Image(holder->transform(), "Front", {100, 100, 400, 400});
    // Without this check a case would also pass if Front had never been hittable.
    ASSERT_EQ(EventSystem::RaycastTop(Px({200, 200})), front);
    c.hide(*front);
    EXPECT_EQ(EventSystem::RaycastTop(Px({200, 200})), back);
    // Removed at once, so that the Front of this case cannot affect the raycasts of the next.
    DestroyImmediate(holder);
  }
}

TEST_F(EventSystemTest, EventSystem_TransparentCoverStillBlocksTouches) {
  UIImage* image = Image("Cover", {0, 0, 1440, 2560});
  // Neither a clear colour nor a group alpha of 0 counts as hidden: visibility and hit-testing are
  // separate, so an invisible cover can swallow touches.
  image->color = Color::Clear();
  image->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(EventSystem::RaycastTop(Px({700, 700})), image);
}

// ---------------------------------------------------------------------------------------------
// Routing

TEST_F(EventSystemTest, EventSystem_RoutesDownDragUpAndClickToTheNearestHandlers) {
  UIImage* panel = Image("Panel", {100, 100, 800, 800});
  auto* handler = panel->gameObject()->AddComponent<PointerRecorder>();
  UIImage* icon = Image(panel->transform(), "Icon", {100, 100, 200, 200});  // no handler of its own

  // This point is on the icon, which covers 200 to 400 on the canvas. The icon has no handler, so
  // the press climbs to the panel, and the panel becomes the pressed object.
  Down({250, 250});
  EXPECT_TRUE(EventSystem::AnyPointerDown());
  EXPECT_EQ(EventSystem::PressedObject(), panel->gameObject());
  Move({260, 270});
  Move({300, 270});
  Up({300, 270});

  // The release is still over the panel, so the click follows even though the pointer was dragged.
  EXPECT_THAT(handler->Names(), ElementsAre("down", "drag", "drag", "up", "click"));
  const auto& c = handler->calls;
  EXPECT_EQ(c[0].data.pointerPress, panel->gameObject());
  EXPECT_EQ(c[0].data.position, Px({250, 250}));
  // Each drag carries the movement since the previous notification of the pointer.
  EXPECT_EQ(c[1].data.delta, Px({260, 270}) - Px({250, 250}));
  // Counted from the last move and not from the press: 40 units across and none up, where the
  // distance from the press would be 50 and 20.
  EXPECT_EQ(c[2].data.delta, Px({300, 270}) - Px({260, 270}));
  EXPECT_EQ(c[2].data.position, Px({300, 270}));
  EXPECT_EQ(c[2].data.pressPosition, Px({250, 250}));
  EXPECT_TRUE(c[2].data.dragging);
  EXPECT_FALSE(EventSystem::AnyPointerDown());
  EXPECT_EQ(EventSystem::PressedObject(), nullptr);
  (void)icon;
}

// A click needs the release to land on the handler that took the press. The up goes to that
// handler wherever the finger is lifted, so it can drop its pressed state.
TEST_F(EventSystemTest, EventSystem_ReleaseElsewhereGivesAnUpButNoClick) {
  UIImage* a = Image("A", {0, 0, 400, 400});
  UIImage* b = Image("B", {600, 0, 400, 400});
  auto* ra = a->gameObject()->AddComponent<PointerRecorder>();
  auto* rb = b->gameObject()->AddComponent<PointerRecorder>();

  Down({100, 100});
  Up({1200, 1200});  // over nothing
  EXPECT_THAT(ra->Names(), ElementsAre("down", "up"));
  // The up carries the place of the release, although that is far outside A.
  EXPECT_EQ(ra->calls[1].data.position, Px({1200, 1200}));

  ra->calls.clear();
  Down({100, 100});
  Up({700, 100});  // over another handler: neither gets a click
  EXPECT_THAT(ra->Names(), ElementsAre("down", "up"));
  EXPECT_THAT(rb->Names(), IsEmpty());
}

TEST_F(EventSystemTest, EventSystem_ASecondFingerIsIgnored) {
  UIImage* a = Image("A", {0, 0, 400, 400});
  UIImage* b = Image("B", {600, 0, 400, 400});
  auto* ra = a->gameObject()->AddComponent<PointerRecorder>();
  auto* rb = b->gameObject()->AddComponent<PointerRecorder>();

  // The last argument of these helpers is the pointer id, which tells the fingers apart.
  Down({100, 100}, 1);
  Down({700, 100}, 2);  // must not press B
  Move({800, 200}, 2);  // nor drag anything
  Up({100, 100}, 2);    // nor end or click the first finger's press
  EXPECT_THAT(rb->Names(), IsEmpty());
  EXPECT_THAT(ra->Names(), ElementsAre("down"));
  EXPECT_TRUE(EventSystem::AnyPointerDown());

  Move({110, 100}, 1);
  Up({110, 100}, 1);
  EXPECT_THAT(ra->Names(), ElementsAre("down", "drag", "up", "click"));
  EXPECT_THAT(rb->Names(), IsEmpty());

  // Once the first finger is up, the next one counts.
  Tap({700, 100}, 2);
  EXPECT_THAT(rb->Names(), ElementsAre("down", "up", "click"));
}

// The first finger owns the pointer even though it hit no handler, so a tap by the second finger
// on A is ignored until the first is lifted.
TEST_F(EventSystemTest, EventSystem_AFingerDownOverNothingStillOwnsThePointer) {
  UIImage* a = Image("A", {0, 0, 400, 400});
  auto* ra = a->gameObject()->AddComponent<PointerRecorder>();
  Down({1000, 1000}, 1);
  Tap({100, 100}, 2);
  EXPECT_THAT(ra->Names(), IsEmpty());
}

// Four ways to lose a press must end alike: the handler hears an up, the button is released and
// back at full scale, and no click is raised.
TEST_F(EventSystemTest, EventSystem_CancelAndReleaseAllLetGoWithoutAClick) {
  struct Case {
    const char* name;
    std::function<void()> letGo;
  };
  const Case cases[] = {
      {"cancel",
       [this] {
         // A cancel is a pointer event like a press, so it needs a Step to be delivered. The other
         // three ways act inside the call.
         Send(PointerAction::Cancel, {100, 100});
         Step();
       }},
      {"release all", [] { EventSystem::ReleaseAll(); }},
      {"focus lost", [] { EventSystem::HandleInputEvent(InputEvent::Of(InputEventType::FocusLost)); }},
      {"resize", [] { EventSystem::HandleInputEvent(InputEvent::Resize(720, 1280)); }},
  };
  // Recorder and button sit on the same object and both receive the press, so one run checks the
  // messages and the button's state together.
  UIImage* image = Image("A", {0, 0, 400, 400});
  auto* recorder = image->gameObject()->AddComponent<PointerRecorder>();
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image and its components are shared by the cases, so the calls of the case before must
    // go first.
    recorder->calls.clear();
    Down({100, 100});
    ASSERT_TRUE(button->IsPressed());
    c.letGo();
    EXPECT_FALSE(EventSystem::AnyPointerDown());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->transform()->localScale(), Vector3(1));
    // The release arrives afterwards, as it would after a lost focus: nothing happens.
    Up({100, 100});
    // The single up comes from letting go. The late release adds neither a second up nor a click.
    EXPECT_THAT(recorder->Names(), ElementsAre("down", "up"));
    // The counter is not reset between cases, so it stays at 0 only if none of them clicks.
    EXPECT_EQ(clicks, 0);
  }
}

// Losing focus must clear the presses still in the queue as well as those already delivered.
TEST_F(EventSystemTest, EventSystem_ReleaseAllDropsQueuedEvents) {
  UIImage* a = Image("A", {0, 0, 400, 400});
  auto* ra = a->gameObject()->AddComponent<PointerRecorder>();
  // A press reported in the same poll as the focus loss must not be left held afterwards.
  EventSystem::HandleInputEvent(InputEvent::Pointer(InputEventType::PointerDown, 0, Px({100, 100})));
  EventSystem::HandleInputEvent(InputEvent::Of(InputEventType::FocusLost));
  Step();
  EXPECT_FALSE(EventSystem::AnyPointerDown());
  EXPECT_THAT(ra->Names(), IsEmpty());
  // Input goes on normally afterwards.
  EventSystem::HandleInputEvent(InputEvent::Pointer(InputEventType::PointerDown, 0, Px({100, 100})));
  EventSystem::HandleInputEvent(InputEvent::Pointer(InputEventType::PointerUp, 0, Px({100, 100})));
  Step();
  EXPECT_THAT(ra->Names(), ElementsAre("down", "up", "click"));
}

// The cover has no handler, yet as the later sibling it is what the ray hits. The search for a
// handler goes up from the cover and never turns to the button beneath it.
TEST_F(EventSystemTest, EventSystem_FullScreenCoverBlocksButtonsUnderIt) {
  UIImage* face = Image("Play", {400, 400, 600, 200});
  auto* button = face->gameObject()->AddComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  UIImage* cover = Image("TransitionCover", {0, 0, 1440, 2560});

  Tap({700, 500});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());

  cover->gameObject()->SetActive(false);
  // With the cover inactive the same tap reaches the button, so it was the cover that stopped the
  // first one.
  Tap({700, 500});
  EXPECT_EQ(clicks, 1);
}

// A handler may remove its own object in the middle of a dispatch. The move and the up are already
// queued by then, and they must not reach a target that is gone, nor leave the pointer held.
TEST_F(EventSystemTest, EventSystem_HandlersMayChangeTheTreeDuringPointerDown) {
  struct Case {
    const char* name;
    std::function<void(PointerRecorder&)> onDown;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"deactivates itself", [](PointerRecorder& r) { r.gameObject()->SetActive(false); }, {"down"}},
      {"destroys itself", [](PointerRecorder& r) { Destroy(r.gameObject()); }, {"down"}},
      {"disables itself", [](PointerRecorder& r) { r.SetEnabled(false); }, {"down"}},
      // Let go at once: the up follows inside the down, the rest of the queue is dropped.
      {"lets every pointer go", [](PointerRecorder&) { EventSystem::ReleaseAll(); }, {"down", "up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIImage* image = Image("Target", {0, 0, 400, 400});
    auto* recorder = image->gameObject()->AddComponent<PointerRecorder>();
    recorder->onDown = c.onDown;
    // The recorder may be destroyed during the test, so it is reached through a Ref, which is
    // tested before use, and not through the raw pointer.
    Ref<PointerRecorder> ref = recorder->SelfRef(recorder);
    // Send only queues, so the three events are taken from one queue when Step runs. Down, Move
    // and Up would each have been delivered before the next was sent.
    Send(PointerAction::Down, {100, 100});
    Send(PointerAction::Move, {120, 100});
    Send(PointerAction::Up, {120, 100});
    Step(2);
    // In the case that destroys its object there may be no recorder left to ask, and then only the
    // pointer state is checked.
    if (PointerRecorder* r = ref.Get()) {
      EXPECT_EQ(r->Names(), c.heard);
    }
    EXPECT_FALSE(EventSystem::AnyPointerDown());
    // Three of the cases leave the object in the tree, so it is removed here before the next
    // target is made in the same place.
    if (GameObject* go = ref ? ref->gameObject() : nullptr) DestroyImmediate(go);
  }
}

// No PointerRecorder is attached here: the Toggle on its own is enough to make its object the
// pressed one and to get the click.
TEST_F(EventSystemTest, EventSystem_ClickHandlerAloneTakesThePress) {
  UIImage* image = Image("Switch", {0, 0, 400, 400});
  auto* toggle = image->gameObject()->AddComponent<Toggle>();
  Down({100, 100});
  EXPECT_EQ(EventSystem::PressedObject(), image->gameObject());
  Up({100, 100});
  EXPECT_FALSE(toggle->isOn());
}

// A second down with the same id means that the first up was missed. The old press is closed with
// an up and no click before the new one starts, so downs and ups stay paired.
TEST_F(EventSystemTest, EventSystem_SamePointerDownAgainEndsTheLostPress) {
  UIImage* image = Image("A", {0, 0, 400, 400});
  auto* recorder = image->gameObject()->AddComponent<PointerRecorder>();
  Down({100, 100});
  Down({200, 200});  // the up was lost outside the window
  Up({200, 200});
  EXPECT_THAT(recorder->Names(), ElementsAre("down", "up", "down", "up", "click"));
}

}  // namespace
