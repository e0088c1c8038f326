/*
 * Drives the whole game through its buttons and events and checks which screen, scenes and level
 * result. Each test boots with chosen saves, then clicks or raises an event. Where scenes are
 * swapped, it waits for the cover to lift before looking, since the old scene is replaced behind
 * it.
 */
#include "core/levels_manager.h"
#include "model/game_events.h"
#include "model/saves/saves.h"
#include "platform/core/scene_manager.h"
#include "support/game_harness.h"

using namespace sw;

class Flow : public test::GameTest {};

TEST_F(Flow, FirstStartGoesStraightIntoPlay) {
  Boot();
  EXPECT_EQ(Screen(), ScreenTypes::Game);
  // The order counts too: General stays loaded first and the swapped scene follows it.
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"General", "GameScene"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 0);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Twist);
  EXPECT_FALSE(HasButton("HomeButton")) << "no way home on the very first level";
}

TEST_F(Flow, LaterStartShowsTheMainScreenWithTheLevelBuiltBehindIt) {
  Boot({{"current_level_key", "9"}});
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  EXPECT_EQ(LevelsManager::SelectedLevelIndex, 9);
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 9);
  // Kept as an address so that a rebuilt level would be told apart from the one already behind the
  // main screen.
  const Level* built = CurrentLevel();
  ASSERT_TRUE(Click("PlayButton"));
  EXPECT_EQ(Screen(), ScreenTypes::Game);
  EXPECT_EQ(CurrentLevel(), built) << "play only switches screens";
  EXPECT_TRUE(HasButton("HomeButton"));
  auto labels = UIQuery::ActiveLabels();
  // The index counts from 0 and the label from 1, so index 9 reads LEVEL 10.
  EXPECT_NE(std::find(labels.begin(), labels.end(), std::pair<std::string, std::string>{"LevelLabel", "LEVEL 10"}),
            labels.end());
}

TEST_F(Flow, RestartRebuildsTheGameSceneBehindTheCover) {
  Boot({{"current_level_key", "2"}});
  ASSERT_TRUE(Click("PlayButton"));
  // A Ref turns false once its object is destroyed; a raw pointer would dangle and could even
  // match the address of the new level.
  Ref<Level> before = CurrentLevel()->SelfRef(CurrentLevel());
  ASSERT_TRUE(Click("RestartButton"));
  EXPECT_TRUE(Gui()->IsTransactionShown());
  WaitForCoverToLift();
  EXPECT_FALSE(before) << "the old level went with its scene";
  ASSERT_NE(CurrentLevel(), nullptr);
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 2);
  EXPECT_EQ(Screen(), ScreenTypes::Main) << "a restart past the first level ends on the main screen";

  // After a finished level the reward has advanced the level number: the next one is built.
  Saves::CurrentLevel().SetValue(3);
  // Raised directly, without the button, so the rebuild is seen to follow the event and read the
  // saved level number again.
  GameEvents::OnGameRestarted.Raise();
  WaitForCoverToLift();
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 3);
}

TEST_F(Flow, RestartOnTheFirstLevelGoesBackIntoPlay) {
  Boot();
  ASSERT_TRUE(Click("RestartButton"));
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Game);
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 0);
}

TEST_F(Flow, GalleryAndShopSwapTheGameSceneAndComeBackToMain) {
  Boot({{"current_level_key", "4"}});
  // Both side screens make the same round trip, and the second starts from the state the first
  // left behind, so a scene not unloaded would show in the next list.
  for (auto [button, scene, screen, back] : {std::tuple{"GalleryButton", "Rooms", ScreenTypes::Gallery, "BackButton"},
                                             std::tuple{"ShopButton", "ShopScene", ScreenTypes::Shop, "CloseButton"}}) {
    ASSERT_TRUE(Click(button));
    WaitForCoverToLift();
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"General", scene}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), scene);
    ASSERT_TRUE(Click(back));
    WaitForCoverToLift();
    EXPECT_EQ(Screen(), ScreenTypes::Main);
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"General", "GameScene"}));
    EXPECT_EQ(CurrentLevel()->LevelIndex(), 4);
  }
}

TEST_F(Flow, PickingALevelInTheGalleryPlaysItAtOnce) {
  Boot({{"current_level_key", "4"}});
  ASSERT_TRUE(Click("GalleryButton"));
  WaitForCoverToLift();
  // The choice is stored before the event is raised, so the rebuild started by the event finds
  // level 1 rather than the saved 4.
  LevelsManager::SelectedLevelIndex = 1;
  GameEvents::OnLevelSelected.Raise(1);
  WaitForCoverToLift();
  EXPECT_EQ(Screen(), ScreenTypes::Game);
  EXPECT_FALSE(SceneManager::IsLoaded("Rooms"));
  EXPECT_EQ(CurrentLevel()->LevelIndex(), 1);
  EXPECT_EQ(Saves::CurrentLevel().Value(), 4) << "replaying does not move the level sequence";
}

TEST_F(Flow, SettingsOpensAndClosesToMain) {
  Boot({{"current_level_key", "1"}});
  ASSERT_TRUE(Click("SettingsButton"));
  EXPECT_EQ(Screen(), ScreenTypes::Settings);
  ASSERT_TRUE(Click("CloseButton"));
  EXPECT_EQ(Screen(), ScreenTypes::Main);
}

TEST_F(Flow, TheCoverSwallowsTouchesWhileItIsUp) {
  Boot({{"current_level_key", "1"}});
  // Raises the cover by hand, with no restart running that would lift it again.
  Gui()->SetTransaction(true);
  auto centre = UIQuery::ButtonScreenCenter("PlayButton");
  ASSERT_TRUE(centre);
  // A full press is queued at the button's own centre, so only the cover can keep it from starting
  // play.
  EventSystem::Enqueue({PointerAction::Down, 0, *centre});
  EventSystem::Enqueue({PointerAction::Up, 0, *centre});
  // The queued events need frames to be delivered; checking at once would pass even if the cover
  // let them through.
  Frames(2);
  EXPECT_EQ(Screen(), ScreenTypes::Main);
}
