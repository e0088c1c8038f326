/*
 * Drives the booted game's active screen with simulated touches and checks the finish button, the
 * hold hint and the touch state it derives from them. The fixture boots the game before each test
 * and keeps the active screen; the tests then press, advance frames and read the result through
 * the UI queries and the current level. Time is counted in frames at 60 per second, so the
 * expectations near a threshold depend on exact frame counts.
 */
#include "ui/game_screen.h"
#include "coil/thread_object.h"
#include "model/game_events.h"
#include "platform/core/scene_manager.h"
#include "support/game_harness.h"
#include "ui/gui_tutorial_controller.h"

using namespace sw;

namespace {

class GameScreenTest : public test::GameTest {
 protected:
  GameScreen* screen = nullptr;
  void SetUp() override {
    Boot();
    // The cast gives null if another screen is active, and the fatal assertion then keeps the test
    // body from running, so the tests use the pointer unchecked.
    screen = dynamic_cast<GameScreen*>(Gui()->ActiveScreen());
    ASSERT_NE(screen, nullptr);
  }
  const Vector2 finger{540, 1000};
  // The press itself counts as one held frame, hence the minus one: 1.5 s is 90 frames, the press
  // plus 89. The finger stays down until the test lifts it.
  void Hold(float seconds) {
    Down(finger);
    Frames(static_cast<int>(seconds * 60 + 0.5f) - 1);
  }
  bool FinishShown() { return HasButton("FinishButton"); }
  bool HintShown() {
    for (auto& [name, text] : UIQuery::ActiveLabels())
      if (name == "HintLabel") return true;
    return false;
  }
};

}  // namespace

TEST_F(GameScreenTest, FinishButtonAppearsWhenHoldTimeSummedOverTouchesReachesTheDelay) {
  int appeared = 0;
  auto sub = GameScreen::OnFinishButtonAppeared.Subscribe([&] { ++appeared; });
  Hold(1.5f);
  Up(finger);
  Frames(600);  // ten seconds without a finger count for nothing
  EXPECT_FALSE(FinishShown());
  EXPECT_NEAR(screen->HoldTime(), 1.5f, 1e-3f);
  Down(finger);
  Frames(28);  // 29 held frames: 1.5 + 29/60 < 2
  EXPECT_FALSE(FinishShown());
  // The 120th held frame in total (90 + 29 + 1) brings the sum to the 2 s delay.
  Frames(1);
  EXPECT_TRUE(FinishShown());
  EXPECT_EQ(appeared, 1);
  Up(finger);
  ASSERT_TRUE(Click("FinishButton"));
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
}

TEST_F(GameScreenTest, FinishButtonWalksTheLevelThroughItsStagesToTheResult) {
  GameObject* threadSource = nullptr;
  for (GameObject* root : SceneManager::GetSceneByName("GameScene")->GetRootGameObjects())
    if (root->GetComponent<ThreadObject>()) threadSource = root;
  ASSERT_NE(threadSource, nullptr);
  Hold(2.0f);
  Up(finger);
  ASSERT_TRUE(FinishShown());
  EXPECT_TRUE(threadSource->activeSelf());
  for (LevelState next : {LevelState::Color, LevelState::Decoration, LevelState::Result}) {
    ASSERT_TRUE(Click("FinishButton"));
    EXPECT_EQ(CurrentLevel()->CurrentLevelState(), next);
    EXPECT_FALSE(threadSource->activeSelf()) << "the thread goes with the twist stage";
  }
}

TEST_F(GameScreenTest, EachActivationStartsHiddenFromZeroAndZeroDelayShowsAtOnce) {
  Hold(2.0f);
  Up(finger);
  ASSERT_TRUE(FinishShown());
  Gui()->ShowScreen(ScreenTypes::Game);
  EXPECT_FALSE(FinishShown());
  EXPECT_FLOAT_EQ(screen->HoldTime(), 0);
  // Set after the activation above, so only the next ShowScreen starts with it; the button must
  // then appear within that call, as no frame is run before the checks.
  screen->_delayBeforeFinishBtnAppear = 0;
  int appeared = 0;
  auto sub = GameScreen::OnFinishButtonAppeared.Subscribe([&] { ++appeared; });
  Gui()->ShowScreen(ScreenTypes::Game);
  EXPECT_EQ(appeared, 1);
  EXPECT_TRUE(FinishShown());
}

TEST_F(GameScreenTest, TouchSubscribersSeeThePreviousStateAndTheLevelStartsOnce) {
  std::vector<bool> seen;
  // The handler samples the screen during the event, so false on the press and true on the release
  // show that subscribers run before the state changes.
  auto sub = GameScreen::OnTouchActivityChanged.Subscribe(
      [&](PointerEventData&, bool) { seen.push_back(screen->IsTouched()); });
  Down(finger);
  Up(finger);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(CurrentLevel()->IsStarted());
}

TEST_F(GameScreenTest, HoldHintComesBackAWhileAfterTheLastReleaseOnly) {
  EXPECT_TRUE(HintShown());
  Down(finger);
  EXPECT_FALSE(HintShown());
  Up(finger);
  Frames(60);  // 1 s of the 1.5 s delay
  Down(finger);
  Up(finger);
  Frames(60);
  EXPECT_FALSE(HintShown()) << "the second touch stopped the first release's timer";
  // 60 + 31 = 91 frames since the second release, just past the 90 that make 1.5 s.
  Frames(31);
  EXPECT_TRUE(HintShown());
  Hold(2.0f);  // the finish button appears: the hint is gone for this activation
  Up(finger);
  // Far beyond the hint's 90 frames, so a timer started by this release would have shown it.
  Frames(200);
  EXPECT_FALSE(HintShown());
}

TEST_F(GameScreenTest, SecondFingerAndCancelLeaveNothingHeld) {
  Down(finger);
  EventSystem::Enqueue({PointerAction::Down, 1, {100, 100}});
  EventSystem::Enqueue({PointerAction::Up, 1, {100, 100}});
  Frames(1);
  EXPECT_TRUE(screen->IsTouched()) << "a second finger neither presses nor releases";
  EventSystem::Enqueue({PointerAction::Cancel, 0, finger});
  Frames(1);
  EXPECT_FALSE(screen->IsTouched());
  Down(finger);
  EventSystem::ReleaseAll();
  Frames(1);
  EXPECT_FALSE(screen->IsTouched());
}
