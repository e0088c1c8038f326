/*
 * Drives Button and Toggle through simulated pointer input and checks both what the user sees and
 * which events fire. The fixture puts a button on an image and counts its clicks; tests then
 * press, release or tap at a point and read tint, scale and count. Down and Up are separate so
 * that the held state can be inspected or disturbed between them, while Tap stands for a whole
 * click.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_test_support.h"

using namespace sw;
using namespace sw::test;

namespace {

class ButtonTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    face = Image("Play", {400, 400, 600, 200});
    button = face->gameObject()->AddComponent<Button>();
    // The handler captures this, so the subscription is kept as a member of the same fixture.
    sub = button->onClick.Subscribe([this] { ++clicks; });
  }
  // Middle of the face rect: 400 + 600 / 2 and 400 + 200 / 2.
  static constexpr Vector2 CENTRE{700, 500};
  UIImage* face = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  EventSubscription sub;
};

TEST_F(ButtonTest, Button_DarkensAndSquashesWhileHeldAndClicksOnRelease) {
  Down(CENTRE);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(face->tint, Button::PRESSED_TINT);
  EXPECT_EQ(face->transform()->localScale(), Vector3(0.95f, 0.95f, 1));
  EXPECT_EQ(clicks, 0);
  Up(CENTRE);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(face->tint, Color::White());
  EXPECT_EQ(face->transform()->localScale(), Vector3(1));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, Button_TintsTheChosenTargetGraphic) {
  UIImage* icon = Image(face->transform(), "Icon", {0, 0, 100, 100});
  // Once a target is set, the tint goes to it alone and the face stays white.
  button->targetGraphic = icon->SelfRef<Graphic>(icon);
  Down(CENTRE);
  EXPECT_EQ(icon->tint, Button::PRESSED_TINT);
  EXPECT_EQ(face->tint, Color::White());
  Up(CENTRE);
  EXPECT_EQ(icon->tint, Color::White());
}

TEST_F(ButtonTest, Button_NotInteractableGetsNoEventsAndLooksGreyed) {
  struct Case {
    const char* name;
    std::function<void()> block;
    std::function<void()> unblock;
  };
  // The group sits on the canvas, an ancestor of the button, so blocking has to reach down the
  // hierarchy.
  CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
  const Case cases[] = {
      {"field", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
      {"setter", [&] { button->SetInteractable(false); }, [&] { button->SetInteractable(true); }},
      {"group above", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.block();
    // The look is checked only after a step, since a plain assignment to a field or to the group
    // gives the button no call to react to.
    Step();
    EXPECT_EQ(face->tint, Button::DISABLED_TINT);
    Down(CENTRE);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(face->transform()->localScale(), Vector3(1));
    Up(CENTRE);
    // Calling Press directly must respect the block too, not just pointer input.
    button->Press();
    EXPECT_EQ(clicks, 0);
    c.unblock();
    Step();
    EXPECT_EQ(face->tint, Color::White());
  }
  // Shows that the zero counts above came from blocking and not from a dead subscription.
  Tap(CENTRE);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, Button_LetGoWhenHiddenWhileHeld) {
  Down(CENTRE);
  ASSERT_TRUE(button->IsPressed());
  face->gameObject()->SetActive(false);
  // Hiding ends the press at once, with no step in between, and the later release must not count
  // as a click.
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(face->transform()->localScale(), Vector3(1));
  Up(CENTRE);
  EXPECT_EQ(clicks, 0);
  face->gameObject()->SetActive(true);
  EXPECT_EQ(face->tint, Color::White());
}

TEST_F(ButtonTest, Button_KeepsAScaleAnAnimationSetWhileHeld) {
  Down(CENTRE);
  face->transform()->SetLocalScale({1.2f, 1.2f, 1});  // a pulse took over
  Up(CENTRE);
  // Release undoes only the button's own squash; resetting to 1 here would cut off the animation
  // that set 1.2.
  EXPECT_EQ(face->transform()->localScale(), Vector3(1.2f, 1.2f, 1));
}

TEST_F(ButtonTest, Button_PressRaisesOnlyWhenUsable) {
  button->Press();
  EXPECT_EQ(clicks, 1);
  face->gameObject()->SetActive(false);
  button->Press();
  EXPECT_EQ(clicks, 1);
}

class ToggleTest : public UITest {};

TEST_F(ToggleTest, Toggle_ClickFlipsAndShowsItsGraphic) {
  UIImage* track = Image("Sound", {0, 0, 300, 150});
  auto* toggle = track->gameObject()->AddComponent<Toggle>();
  GameObject* knob = Image(track->transform(), "Knob", {150, 0, 150, 150})->gameObject();
  toggle->graphic = knob->ref();
  std::vector<bool> changes;
  auto sub = toggle->onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });

  // The toggle starts on, so the first tap turns it off and hides the knob.
  Tap({100, 75});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(knob->activeSelf());
  Tap({100, 75});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(knob->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  // Updates the graphic but raises no event, which is why changes still holds two entries below.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(knob->activeSelf());
  toggle->SetIsOn(false);  // no change, no event
  EXPECT_EQ(changes.size(), 2u);

  toggle->interactable = false;
  Tap({100, 75});
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
