/*
 * Checks when the paint hint and the decoration hint come and go, driving them only through
 * events: the level's state, touches on the game screen, and a decoration being taken or placed.
 * Build makes a fresh palette row and a screen carrying both hints, with the saved level set
 * beforehand. The tests then step frames to just before and just after an expected delay, so a
 * hint that comes early fails as surely as one that comes late.
 */
#include "ui/gui_stage_tutorials.h"

#include "core/level.h"
#include "model/game_screen_events.h"
#include "stages/decoration.h"
#include "support/saves_fixture.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"

#include <gtest/gtest.h>

using namespace sw;

// For one or more items the table equals (n - 1) / 2, so four give 1 and five give 2. Zero needs
// its own answer, as integer division would turn -1 / 2 into 0, a valid index.
TEST(DecorationHintPlace, IsTheMiddleOfTheVisibleItemsTheLeftOfTwoMiddles) {
  const int expected[] = {-1, 0, 0, 1, 1, 2, 2};
  for (int n = 0; n <= 6; ++n) EXPECT_EQ(GUIDecorationTutorial::MiddleOf(n), expected[n]) << n << " visible";
}

namespace {

/// Both stage hints over a decal row of four items (no level: the hints hear the level's state
/// event only), with delays of their own.
class StageHintsTest : public test::SavesTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  GUIRecolorTutorial* paint = nullptr;
  GUIDecorationTutorial* decorate = nullptr;
  GUIDecalsController* palette = nullptr;
  GameObject* paintHint = nullptr;
  std::vector<GUIDecalItem*> items;

  void Build(int currentLevel) {
    Saves::CurrentLevel().SetValue(currentLevel);
    GameObject* holder = GameObject::Create("Palette");
    palette = holder->AddComponent<GUIDecalsController>();
    // Without a level it would hide every item: only its list of items is used here.
    palette->SetEnabled(false);
    for (int i = 0; i < 4; ++i) {
      GameObject* go = GameObject::Create("Item", holder->transform());
      auto* item = go->AddComponent<GUIDecalItem>();
      GameObject* hint = GameObject::Create("Hint", go->transform());
      hint->SetActive(false);
      item->_tutorialObject = hint->ref();
      items.push_back(item);
    }
    GameObject* screen = GameObject::Create("Screen");
    paintHint = GameObject::Create("PaintHint", screen->transform());
    paintHint->SetActive(false);
    paint = screen->AddComponent<GUIRecolorTutorial>();
    paint->_recolorTutorial = paintHint->ref();
    // The four delays all differ, so a hint that waits by the wrong one shows at a wrong time and
    // fails.
    paint->_delayBeforeShow = 1.0f;
    paint->_startDelayBeforeShow = 2.0f;
    decorate = screen->AddComponent<GUIDecorationTutorial>();
    decorate->_decalsController = palette->SelfRef(palette);
    decorate->_delayBeforeShow = 1.5f;
    decorate->_startDelayBeforeShow = 3.0f;
    Step();
  }
  // Adding a half before the cut rounds to the nearest frame: 2 seconds less two frames is 118,
  // even if the float quotient falls slightly under it.
  void Wait(float seconds) { Step(static_cast<int>(seconds / DT + 0.5f)); }
  static void Touch(bool down) {
    PointerEventData e;
    GameScreenEvents::OnTouchActivityChanged.Raise(e, down);
  }
};

}  // namespace

TEST_F(StageHintsTest, ThePaintHintShowsAtOnceOnTheFirstLevelAndAfterTheStartDelayLater) {
  struct Case {
    int currentLevel;
    bool atOnce;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
    SCOPED_TRACE(c.currentLevel);
    // Build appends to the list, so without this the indices 0 to 3 would still mean the previous
    // case's items.
    items.clear();
    Build(c.currentLevel);
    EXPECT_FALSE(paint->IsShown()) << "only in the colour stage";
    Level::OnLevelStateChanged.Raise(LevelState::Color);
    EXPECT_EQ(paint->IsShown(), c.atOnce);
    Wait(2.0f - 2 * DT);
    EXPECT_EQ(paint->IsShown(), c.atOnce);
    Wait(3 * DT);
    EXPECT_TRUE(paint->IsShown());
    Level::OnLevelStateChanged.Raise(LevelState::Decoration);
    EXPECT_FALSE(paint->IsShown());
  }
}

TEST_F(StageHintsTest, AFingerDownHidesThePaintHintWhichReturnsAWhileAfterItLifts) {
  Build(0);
  Level::OnLevelStateChanged.Raise(LevelState::Color);
  ASSERT_TRUE(paint->IsShown());
  Touch(true);
  EXPECT_FALSE(paint->IsShown());
  Wait(5.0f);
  EXPECT_FALSE(paint->IsShown()) << "hidden for as long as the finger stays down";
  Touch(false);
  Wait(0.5f);
  Touch(true);  // down again before the delay is out: the return is called off
  Touch(false);
  // 30 frames since the first lift and 58 more make 88, past the 60-frame delay, so a return that
  // had not been called off would already show here.
  Wait(1.0f - 2 * DT);
  EXPECT_FALSE(paint->IsShown());
  Wait(3 * DT);
  EXPECT_TRUE(paint->IsShown());
  // Outside the colour stage touches leave it alone.
  Level::OnLevelStateChanged.Raise(LevelState::Decoration);
  Touch(true);
  Touch(false);
  // Twice the return delay, so a return started by that lift would have shown by now.
  Wait(2.0f);
  EXPECT_FALSE(paint->IsShown());
}

TEST_F(StageHintsTest, TheDecorationHintComesAfterATenthOfASecondOnTheFirstLevelAndTheStartDelayLater) {
  struct Case {
    int currentLevel;
    float delay;
  };
  for (Case c : {Case{0, 0.1f}, Case{3, 3.0f}}) {
    SCOPED_TRACE(c.currentLevel);
    items.clear();
    Build(c.currentLevel);
    Level::OnLevelStateChanged.Raise(LevelState::Decoration);
    // For the first level 0.1 seconds is 6 frames: still hidden after 4, shown after 7.
    Wait(c.delay - 2 * DT);
    EXPECT_EQ(decorate->ShownItem(), -1);
    Wait(3 * DT);
    // Four visible items: the second one.
    EXPECT_EQ(decorate->ShownItem(), 1);
    Level::OnLevelStateChanged.Raise(LevelState::Result);
    EXPECT_EQ(decorate->ShownItem(), -1);
  }
}

TEST_F(StageHintsTest, TakingADecorationHidesTheHintAndPlacingItBringsItBackOnTheMiddleOfWhatIsLeft) {
  Build(0);
  Level::OnLevelStateChanged.Raise(LevelState::Decoration);
  Wait(0.2f);
  ASSERT_EQ(decorate->ShownItem(), 1);
  // A bare decoration with no stage or drag behind it; its own taken and placed calls are enough
  // to move the hint.
  GameObject* go = GameObject::Create("Decoration");
  auto* d = go->AddComponent<Decoration>();
  d->OnTaken();
  EXPECT_EQ(decorate->ShownItem(), -1);
  Wait(5.0f);
  EXPECT_EQ(decorate->ShownItem(), -1) << "not while one is held";
  // Two items used up meanwhile: of the two left, the first.
  items[0]->gameObject()->SetActive(false);
  items[1]->gameObject()->SetActive(false);
  d->OnPlaced();
  // The return runs on the 1.5 second delay, not the 3 second start delay: hidden after 88 frames,
  // shown after 91.
  Wait(1.5f - 2 * DT);
  EXPECT_EQ(decorate->ShownItem(), -1);
  Wait(3 * DT);
  // ShownItem counts over the whole list, hidden items included: the first of the two visible ones
  // is item 2.
  EXPECT_EQ(decorate->ShownItem(), 2);
  // Every item used up: no hint any more.
  items[2]->gameObject()->SetActive(false);
  items[3]->gameObject()->SetActive(false);
  d->OnTaken();
  d->OnPlaced();
  Wait(2.0f);
  EXPECT_EQ(decorate->ShownItem(), -1);
}
