/*
 * Tests levels, their chest key and the stage controller on small hand-built objects instead of
 * the shipped scenes. The fixture fills the level list with three templates, and Build selects a
 * level number and has the game controller create it. From there the tests talk to the level
 * through static events and saved values, stepping the engine where time or destruction must take
 * effect. The stage tests skip the level and raise its state event themselves, recording the calls
 * that stages receive.
 */
#include "core/level.h"
#include "coil/deform_element.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "core/gameplay_stage_base.h"
#include "core/ingame_key.h"
#include "core/level_form.h"
#include "core/levels_manager.h"
#include "model/game_events.h"
#include "platform/physics/layer_mask.h"
#include "support/assert_capture.h"
#include "support/game_statics.h"
#include "support/ring_fixture.h"
#include "support/saves_fixture.h"
#include "ui/game_screen.h"

#include <gmock/gmock.h>

using namespace sw;

namespace {

// Adds to the saves fixture a level list and a game controller, made afresh for each test.
class LevelTest : public test::SavesTest {
 protected:
  test::ScopedGameStatics statics;
  GameController* gc = nullptr;
  LevelsManager* levels = nullptr;
  void SetUp() override {
    SavesTest::SetUp();
    levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
    for (int i = 0; i < 3; ++i)
      levels->_levels.push_back(Prefab{"Level_" + std::to_string(i), [i](GameObject& root) {
                                         auto* l = root.AddComponent<Level>();
                                         // Starting at 100 keeps template indices apart from level
                                         // numbers, so a mix-up of Index() and LevelIndex() cannot
                                         // pass unseen.
                                         l->_index = 100 + i;
                                         auto* form =
                                             GameObject::Create("Form", root.transform())->AddComponent<LevelForm>();
                                         // The level holds its form by reference, so the template
                                         // has to link the two itself; the key is only added as a
                                         // child.
                                         l->_levelForm = form->SelfRef(form);
                                         GameObject::Create("Key", root.transform())->AddComponent<IngameKey>();
                                       }});
    gc = GameObject::Create("GameController")->AddComponent<GameController>();
    // The tests build their levels themselves, when they choose to.
    gc->SetEnabled(false);
  }
  Level* Build(int levelIndex) {
    // CreateGame takes its level number from this static, so it must be set first.
    LevelsManager::SelectedLevelIndex = levelIndex;
    gc->CreateGame();
    return gc->CurrentLevel();
  }
  // Raises the game screen's touch event directly, so no screen or real pointer is needed.
  static void Touch(bool down) {
    PointerEventData e;
    GameScreen::OnTouchActivityChanged.Raise(e, down);
  }
};

}  // namespace

TEST_F(LevelTest, TemplatesRepeatCyclicallyAndTheForcedOneWins) {
  // With three templates the number wraps: levels 0 to 5 give 100, 101, 102, 100, 101, 102.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(levels->CreateLevel(n)->Index(), 100 + n % 3) << n;
  levels->_forceLevel = true;
  // The forced index wraps as well: 4 % 3 = 1, which is template 101, where level 7 unforced would
  // also give 7 % 3 = 1.
  levels->_forceLevelIndex = 4;
  Level* forced = Build(7);
  EXPECT_EQ(forced->Index(), 101);
  EXPECT_EQ(forced->LevelIndex(), 7) << "the level keeps its real number";
}

TEST_F(LevelTest, ChestKeyRules) {
  struct Case {
    int level, takenAt, held;
    bool key;
  };
  // After a key taken at level 5, level 6 has none and level 7 has one again. With three keys held
  // there is none, however far back the last was taken. The start value -2 puts level 0 two levels
  // on, so the first level has a key.
  for (Case c :
       {Case{0, -2, 0, true}, Case{6, 5, 0, false}, Case{7, 5, 0, true}, Case{7, 5, 2, true}, Case{20, 5, 3, false}}) {
    Saves::ChestKeyLevelTaken().SetValue(c.takenAt);
    Saves::ChestKeysCount().SetValue(c.held);
    EXPECT_EQ(gc->WithChestKey(c.level), c.key) << "level " << c.level << " taken at " << c.takenAt;
  }
  Saves::ChestKeyLevelTaken().SetValue(-2);
  Saves::ChestKeysCount().SetValue(0);
  Level* level = Build(0);
  EXPECT_TRUE(level->Key()->gameObject()->activeSelf());
  Saves::ChestKeysCount().SetValue(3);
  // The first level is removed and a step run before the next is built, so that the two do not
  // live side by side.
  Destroy(level->gameObject());
  Step();
  EXPECT_FALSE(Build(9)->Key()->gameObject()->activeSelf());
}

TEST_F(LevelTest, TakingTheKeyCountsOnceAndNeverPastThree) {
  Level* level = Build(5);
  IngameKey* key = level->Key();
  // One short of the limit: a second take must not bring the count to 4.
  Saves::ChestKeysCount().SetValue(2);
  key->TakeKey();
  key->TakeKey();
  EXPECT_EQ(Saves::ChestKeysCount().Value(), 3);
  EXPECT_EQ(Saves::ChestKeyLevelTaken().Value(), 5);
  EXPECT_FALSE(key->IsKeyActive());
  Destroy(level->gameObject());
  Step();
  // Already full: this take, on a fresh level's unused key, must leave the count at 3.
  Saves::ChestKeysCount().SetValue(3);
  Build(9)->Key()->TakeKey();
  EXPECT_EQ(Saves::ChestKeysCount().Value(), 3);
}

TEST_F(LevelTest, KeyIsTakenWhenARingUnderItReachesItsHeight) {
  Level* level = Build(0);
  IngameKey* key = level->Key();
  key->transform()->SetPosition({0, 0.6f, 0});
  key->_heightTriggerOffset = 0.1f;
  // The key looks only at this layer, so the rings below have to be moved onto it or none would be
  // noticed.
  key->_layerMask = LayerMask::GetMask({"Coil"});
  auto rings = test::MakeTestRings(3, 0.05f, 0.2f);
  for (auto* r : rings) r->gameObject()->SetLayer(LayerMask::NameToLayer("Coil"));
  Step();
  EXPECT_TRUE(key->IsKeyActive());
  rings[1]->SetHeight(0.49f);
  Step();
  EXPECT_TRUE(key->IsKeyActive()) << "0.49 is still below 0.6 - 0.1";
  // Exactly 0.6 - 0.1, so reaching the height is enough; the ring need not pass it.
  rings[1]->SetHeight(0.5f);
  Step();
  EXPECT_FALSE(key->IsKeyActive());
  EXPECT_EQ(Saves::ChestKeysCount().Value(), 1);
}

TEST_F(LevelTest, ClockStartsAtTheFirstTouchAndStopsWithoutFocus) {
  Touch(true);  // before the level exists: nobody hears it
  Touch(false);
  int started = 0;
  auto sub = Level::OnLevelStarted.Subscribe([&](Level*) { ++started; });
  Level* level = Build(0);
  // Half a second without a touch: being built does not start the clock.
  Step(30);
  EXPECT_FALSE(level->IsStarted());
  EXPECT_FLOAT_EQ(level->CurrentStageTime(), 0);
  Touch(true);
  Touch(false);
  // A second press must not start the level again, so the count stays at 1.
  Touch(true);
  EXPECT_EQ(started, 1);
  // Sixty steps make one second, so each step is 1/60 s.
  Step(60);
  EXPECT_NEAR(level->CurrentStageTime(), 1.0f, 1e-4f);
  engine->SetFocus(false);
  Step(600);  // ten seconds away
  engine->SetFocus(true);
  Step(30);
  // 1.0 s before the pause and 30 / 60 = 0.5 s after it give 1.5; the ten seconds between are not
  // counted.
  EXPECT_NEAR(level->CurrentStageTime(), 1.5f, 1e-4f);
  // Finishing files the 1.5 s under Twist and starts the next stage's clock from 0.
  GameEvents::OnLevelFinished.Raise();
  EXPECT_NEAR(level->TimeByStage().at(LevelState::Twist), 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(level->CurrentStageTime(), 0);
}

// The finish button raises GameEvents::OnLevelFinished; pressing the real button is in
// tests/ui/game_screen_test.cpp. Here: what the level does with each finish.
TEST_F(LevelTest, EachFinishAdvancesOneStateAndResultIsTheLast) {
  Saves::ChestKeyLevelTaken().SetValue(-2);
  Saves::ChestKeysCount().SetValue(0);
  std::vector<LevelState> seen;
  // Subscribed before the level is built, so the first state, Twist, is recorded as well.
  auto sub = Level::OnLevelStateChanged.Subscribe([&](LevelState s) { seen.push_back(s); });
  Level* level = Build(0);
  ASSERT_TRUE(level->Key()->gameObject()->activeSelf());
  GameObject* form = level->_levelForm->gameObject();

  GameEvents::OnLevelFinished.Raise();
  EXPECT_EQ(level->CurrentLevelState(), LevelState::Color);
  EXPECT_FALSE(level->Key()->gameObject()->activeSelf()) << "an uncollected key vanishes with the twist";
  EXPECT_TRUE(form->activeSelf()) << "the form stays for the colour stage";
  GameEvents::OnLevelFinished.Raise();
  EXPECT_EQ(level->CurrentLevelState(), LevelState::Decoration);
  EXPECT_FALSE(form->activeSelf());
  GameEvents::OnLevelFinished.Raise();
  EXPECT_EQ(level->CurrentLevelState(), LevelState::Result);
  GameEvents::OnLevelFinished.Raise();
  GameEvents::OnLevelFinished.Raise();
  EXPECT_EQ(level->CurrentLevelState(), LevelState::Result);
  EXPECT_EQ(seen,
            (std::vector<LevelState>{LevelState::Twist, LevelState::Color, LevelState::Decoration, LevelState::Result}))
      << "finishing a finished level changes nothing";
}

namespace {
// Shared by all recording stages so that the order between them is kept; each test clears it
// before use.
std::vector<std::string> g_stageCalls;
// Logs its object's name with each call, after the base class has done its own work.
class RecordingStage : public GameplayStageBase {
 public:
  void OnStateEnter() override {
    GameplayStageBase::OnStateEnter();
    g_stageCalls.push_back(name() + ".enter");
  }
  void OnStateExit() override {
    GameplayStageBase::OnStateExit();
    g_stageCalls.push_back(name() + ".exit");
  }
};
}  // namespace

TEST_F(LevelTest, StagesSwitchInListOrderAndLookupByState) {
  g_stageCalls.clear();
  GameObject* root = GameObject::Create("Stages");
  GameplayController* controller = nullptr;
  {
    // The stages get their target states inside this scope, with the controller added last, so the
    // list is complete before any state is raised.
    BuildScope build;
    for (auto [n, s] :
         {std::pair{"A", LevelState::Color}, std::pair{"B", LevelState::Twist}, std::pair{"C", LevelState::Color}}) {
      auto* st = GameObject::Create(n, root->transform())->AddComponent<RecordingStage>();
      st->_targetLevelState = s;
    }
    controller = root->AddComponent<GameplayController>();
  }
  Level::OnLevelStateChanged.Raise(LevelState::Twist);
  Level::OnLevelStateChanged.Raise(LevelState::Color);
  // Each change walks the list once. On Color, A enters before B exits, because A comes first in
  // the list; a stage cannot count on the previous one having left.
  EXPECT_EQ(g_stageCalls, (std::vector<std::string>{"B.enter", "A.enter", "B.exit", "C.enter"}));
  // A and C both serve Color; the lookup gives the first in the list.
  EXPECT_EQ(dynamic_cast<RecordingStage*>(controller->GetStageByType(LevelState::Color))->name(), "A");
  EXPECT_EQ(controller->GetStageByType(LevelState::Result), nullptr);
  g_stageCalls.clear();
  root->SetActive(false);
  // Switching the root off exits the stages still active. B left earlier and gets no second exit.
  EXPECT_EQ(g_stageCalls, (std::vector<std::string>{"A.exit", "C.exit"}));
}

TEST_F(LevelTest, AStageDestroyedBeforeTheControllerIsSkippedAndNoLongerFound) {
  g_stageCalls.clear();
  GameObject* root = GameObject::Create("Stages");
  GameplayController* controller = nullptr;
  GameObject* twist = nullptr;
  {
    BuildScope build;
    GameObject::Create("A", root->transform())->AddComponent<RecordingStage>()->_targetLevelState = LevelState::Color;
    twist = GameObject::Create("B", root->transform());
    twist->AddComponent<RecordingStage>()->_targetLevelState = LevelState::Twist;
    controller = root->AddComponent<GameplayController>();
  }
  Level::OnLevelStateChanged.Raise(LevelState::Twist);
  // B is the active stage here, so the next change would call its exit if the controller did not
  // check the handle.
  Destroy(twist);
  Step();
  // The controller still lists the freed stage; only its handle knows that it is gone.
  Level::OnLevelStateChanged.Raise(LevelState::Color);
  EXPECT_EQ(g_stageCalls, (std::vector<std::string>{"B.enter", "A.enter"}));
  EXPECT_EQ(controller->GetStageByType(LevelState::Twist), nullptr);
  // The dead stage keeps its slot: the list still has two entries, and the second is an empty
  // handle. Code that walks Stages() must test each one.
  ASSERT_EQ(controller->Stages().size(), 2u);
  EXPECT_FALSE(controller->Stages()[1]);
}

TEST_F(LevelTest, AnEmptyLevelListIsAMisuse) {
  levels->_levels.clear();
  // Collects assert messages so that the misuse can be checked without ending the run.
  test::RecordAsserts asserts;
  // The null result holds in every build; the message is expected only where NDEBUG is not
  // defined.
  EXPECT_EQ(levels->CreateLevel(0), nullptr);
#ifndef NDEBUG
  EXPECT_THAT(asserts.messages, ::testing::ElementsAre(::testing::HasSubstr("at least one template")));
#endif
}
