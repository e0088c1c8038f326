// The level HUD on the game screen as a player meets it: stage indicators, the target picture of
// the current stage with its next button, and the chest keys.
#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/anim/animator.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"
#include "scoring/target_coil_creater.h"
#include "support/game_harness.h"
#include "support/saves_fixture.h"
#include "ui/gui_key_controller.h"
#include "ui/gui_level_stage.h"
#include "ui/gui_level_state_controller.h"

#include <gmock/gmock.h>

using namespace sw;
using ::testing::ElementsAre;

namespace {

// The indicator's own stage stays Color while the level's state moves past it: a state before its
// own gives Idle, the same one Selected, a later one Ready. None counts as before every stage.
TEST(GUILevelStage, TheColourIndicatorIsIdleThenSelectedThenReady) {
  struct Case {
    LevelState current;
    const char* shown;
  };
  for (Case c : {Case{LevelState::None, "Idle"}, Case{LevelState::Twist, "Idle"}, Case{LevelState::Color, "Selected"},
                 Case{LevelState::Decoration, "Ready"}, Case{LevelState::Result, "Ready"}})
    EXPECT_STREQ(GUILevelStage::TriggerFor(LevelState::Color, c.current), c.shown) << LevelStateName(c.current);
}

class LevelHud : public test::GameTest {
 protected:
  void SetUp() override {
    Boot();
    // The target pictures come from the creater, so no test starts until it reports ready.
    ASSERT_TRUE(RunUntil([] { return Creater() && Creater()->IsReady(); }));
    Frames(1);
  }
  // Gives null while there is no game controller, which lets SetUp poll it from the first frame.
  static ITargetCreator* Creater() {
    GameController* gc = GameController::Instance();
    return gc ? gc->TargetCoilCreater() : nullptr;
  }
  static GameObject* Screen() { return Gui()->ActiveScreen()->gameObject(); }
  static GUILevelStateController* Frame() { return Screen()->GetComponentInChildren<GUILevelStateController>(); }
  static std::vector<std::string> Stages() {
    std::vector<std::string> out;
    for (GUILevelStage* s : Screen()->GetComponentsInChildren<GUILevelStage>()) out.push_back(s->ShownState());
    return out;
  }
  // A bare pointer, because the tests ask whether the frame shows the very texture the creater
  // made, not one that looks like it.
  static const Texture2D* Picture() { return Frame()->_rawImage->texture.get(); }
};

TEST_F(LevelHud, EachStageShowsItsOwnTargetPictureOnceTheFrameIsOutOfSight) {
  ITargetCreator* creater = Creater();
  EXPECT_THAT(Stages(), ElementsAre("Selected", "Idle", "Idle"));
  EXPECT_EQ(Frame()->ShownPicture(), 0);
  EXPECT_EQ(Picture(), creater->Targets()[0].get());

  // Raising the event ends the stage directly, without waiting for the next button to appear.
  GameEvents::OnLevelFinished.Raise();
  Frames(2);
  EXPECT_THAT(Stages(), ElementsAre("Ready", "Selected", "Idle"));
  EXPECT_EQ(Frame()->ShownPicture(), 0) << "the old picture stays until the frame has left";
  // With the 2 frames above this makes 42, enough for the frame to leave and take the new picture;
  // the later stage waits the same 42 in one go.
  Frames(40);
  EXPECT_EQ(Picture(), creater->Targets()[1].get());

  GameEvents::OnLevelFinished.Raise();
  Frames(42);
  EXPECT_THAT(Stages(), ElementsAre("Ready", "Ready", "Selected"));
  EXPECT_EQ(Picture(), creater->Targets()[2].get());

  // There is no fourth picture: the finished spool stays until the result screen takes over.
  GameEvents::OnLevelFinished.Raise();
  EXPECT_THAT(Stages(), ElementsAre("Ready", "Ready", "Ready"));
  // Pictures count from 0, so 2 is the third and last, and a further stage change must not step
  // past it.
  EXPECT_EQ(Frame()->ShownPicture(), 2);
  ASSERT_TRUE(RunUntil([] { return Gui()->ActiveScreen()->ScreenType() == ScreenTypes::Result; }));
}

TEST_F(LevelHud, TheNextButtonComesAWhileAfterEachStageChangeAndFinishesTheStage) {
  // The delay runs from the level's first state, Twist, a few frames ago.
  EXPECT_FALSE(HasButton("NextButton"));
  Frames(3 * 60);
  ASSERT_TRUE(HasButton("NextButton"));
  ASSERT_TRUE(Click("NextButton"));
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  EXPECT_FALSE(HasButton("NextButton")) << "hidden again at the change";
  // The delay is 3 seconds, 180 frames, counted afresh from the change: still hidden at 178, shown
  // at 180.
  Frames(3 * 60 - 2);
  EXPECT_FALSE(HasButton("NextButton"));
  Frames(2);
  EXPECT_TRUE(HasButton("NextButton"));
  // Also on the change to the result.
  GameEvents::OnLevelFinished.Raise();
  // The second raise follows with no frame between, taking the level from Color through Decoration
  // to Result at once.
  GameEvents::OnLevelFinished.Raise();
  Frames(1);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
  EXPECT_FALSE(HasButton("NextButton"));
  // The result screen takes the HUD's place: its next button does not come back over the result.
  Frames(3 * 60 + 1);
  EXPECT_EQ(Gui()->ActiveScreen()->ScreenType(), ScreenTypes::Result);
  EXPECT_FALSE(HasButton("NextButton"));
}

// Builds the key row alone, without the game, over a three-state animator.
class KeyDisplay : public test::SavesTest {
 protected:
  GUIKeyController* keys = nullptr;
  Animator* animator = nullptr;
  void SetUp() override {
    SavesTest::SetUp();
    GameObject* row = GameObject::Create("Keys");
    // Kept inactive while it is put together, so the controller has its icons and animator before
    // it first becomes active.
    row->SetActive(false);
    keys = row->AddComponent<GUIKeyController>();
    for (int i = 0; i < 3; ++i) keys->_keyObjects.push_back(GameObject::Create("Key", row->transform())->ref());
    keys->_showDuration = 1.0f;
    animator = row->AddComponent<Animator>();
    for (const char* s : {"Hidden", "In", "Out"}) {
      animator->AddState({s, 0.2f, false, nullptr, "", {}});
      animator->AddTransition(s, "", s);
    }
    animator->SetDefaultState("Hidden");
    keys->_animator = animator->SelfRef(animator);
  }
};

TEST_F(KeyDisplay, ShowsOneIconPerKeyHeldUpToItsIcons) {
  struct Case {
    int count, visible;
  };
  // Five keys still give 3, since the row has only three icons to show.
  for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
    keys->UpdateKeys(c.count);
    EXPECT_EQ(keys->VisibleKeys(), c.visible) << c.count;
  }
  std::vector<bool> shown;
  // Coming down from three shown icons, the last must be switched off again. The row itself is
  // still inactive here, so each icon's own activeSelf is read.
  keys->UpdateKeys(2);
  for (auto& k : keys->_keyObjects) shown.push_back(k->activeSelf());
  EXPECT_THAT(shown, ElementsAre(true, true, false));
}

TEST_F(KeyDisplay, ACountChangeSlidesTheRowInShowsTheNewCountAndSlidesItOut) {
  // Saved before the row is activated, so this count is the starting one and not a change to
  // animate.
  Saves::ChestKeysCount().SetValue(1);
  keys->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(keys->VisibleKeys(), 1) << "the count when it becomes active, without a show";
  EXPECT_EQ(animator->CurrentState(), "Hidden");

  Saves::ChestKeysCount().SetValue(2);
  Step();
  EXPECT_EQ(animator->CurrentState(), "In");
  EXPECT_EQ(keys->VisibleKeys(), 1) << "the new key appears once the row is in";
  Step(static_cast<int>(GUIKeyController::COUNT_DELAY * 60));
  EXPECT_EQ(keys->VisibleKeys(), 2);
  // The one-second show duration is counted on from the end of the count delay: after 55 more
  // frames the row is still in, after 61 it is on its way out.
  Step(55);
  EXPECT_EQ(animator->CurrentState(), "In");
  Step(6);
  EXPECT_EQ(animator->CurrentState(), "Out");
}

}  // namespace
