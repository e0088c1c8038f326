/*
 * Drives a GUIManager over three recording screens and checks which screen is active, which was
 * last, and in what order their hooks run. SetUp builds a canvas for each test and fills the
 * manager's screen list by hand. The screens append to one shared log, while Listen collects the
 * change events in a second list. Events raised before Listen are not collected, so most tests
 * show a starting screen first and subscribe afterwards.
 */
#include "gui/gui_manager.h"
#include "platform/storage/log_capture.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sw;

namespace {

// Shared by all the screens so that calls on different screens keep their relative order. It
// outlives a single test, hence the clear in SetUp.
std::vector<std::string> g_log;

class RecordingScreen : public GUIScreen {
 public:
  explicit RecordingScreen(ScreenTypes t) { _screenType = t; }
  void Show(std::shared_ptr<IData> data) override {
    // The suffix tells whether the argument arrived: a null pointer logs "Main.Show", a payload
    // "Result.Show(data)".
    g_log.push_back(std::string(ScreenTypeName(_screenType)) + (data ? ".Show(data)" : ".Show"));
  }

 protected:
  void OnEnable() override { g_log.push_back(std::string(ScreenTypeName(_screenType)) + ".OnEnable"); }
  void OnDisable() override { g_log.push_back(std::string(ScreenTypeName(_screenType)) + ".OnDisable"); }
};

struct Payload : IData {};

class ScreenManager : public test::EngineTest {
 protected:
  GUIManager* gui = nullptr;
  EventSubscription sub;
  std::vector<ScreenTypes> raised;

  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    BuildScope build;
    GameObject* root = GameObject::Create("Canvas");
    gui = root->AddComponent<GUIManager>();
    for (ScreenTypes t : {ScreenTypes::Main, ScreenTypes::Settings, ScreenTypes::Result}) {
      GameObject* s = GameObject::Create(std::string(ScreenTypeName(t)), root->transform());
      auto* screen = s->AddComponent<RecordingScreen>(t);
      gui->_screens.push_back(screen->SelfRef(screen));
    }
    GameObject* cover = GameObject::Create("Cover", root->transform());
    gui->_transactionImage = cover->ref();
  }
  void TearDown() override {
    // The event is static and the handler captures this fixture, so the subscription must end
    // before the fixture goes away.
    sub.Reset();
    EngineTest::TearDown();
  }
  void Listen() {
    sub = GUIManager::OnCurrentChanged.Subscribe([this](ScreenTypes t) {
      // A handler sees the new screen already active.
      EXPECT_TRUE(gui->ActiveScreen() && gui->ActiveScreen()->gameObject()->activeSelf());
      raised.push_back(t);
    });
  }
};

}  // namespace

TEST_F(ScreenManager, StartsWithEveryScreenHiddenAndShowsOneAtATime) {
  for (auto& s : gui->_screens) EXPECT_FALSE(s->gameObject()->activeSelf());
  Listen();
  // Drops anything logged while the canvas was built, so the expected list starts at the first
  // ShowScreen.
  g_log.clear();
  gui->ShowScreen(ScreenTypes::Main);
  gui->ShowScreen(ScreenTypes::Result, std::make_shared<Payload>());
  // Become-active steps run before Show(data); the old screen goes first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Main.OnEnable", "Main.Show", "Main.OnDisable", "Result.OnEnable",
                                             "Result.Show(data)"}));
  EXPECT_EQ(raised, (std::vector<ScreenTypes>{ScreenTypes::Main, ScreenTypes::Result}));
  EXPECT_EQ(gui->LastScreen()->ScreenType(), ScreenTypes::Main);
}

TEST_F(ScreenManager, BackAlternatesBetweenTheLastTwoScreens) {
  gui->ShowScreen(ScreenTypes::Main);
  gui->ShowScreen(ScreenTypes::Settings);
  // Main is the last screen here. Back swaps the two, so a second Back returns to Settings instead
  // of walking down a longer history.
  gui->Back();
  EXPECT_EQ(gui->ActiveScreen()->ScreenType(), ScreenTypes::Main);
  EXPECT_EQ(gui->LastScreen()->ScreenType(), ScreenTypes::Settings);
  gui->Back();
  EXPECT_EQ(gui->ActiveScreen()->ScreenType(), ScreenTypes::Settings);
}

TEST_F(ScreenManager, BackWithoutALastScreenHidesTheActiveOneSilently) {
  gui->ShowScreen(ScreenTypes::Main);
  Listen();
  gui->Back();
  EXPECT_EQ(gui->ActiveScreen(), nullptr);
  EXPECT_FALSE(gui->FindScreen(ScreenTypes::Main)->gameObject()->activeSelf());
  EXPECT_TRUE(raised.empty());
}

TEST_F(ScreenManager, ShowingTheActiveScreenAgainRerunsItsActivation) {
  gui->ShowScreen(ScreenTypes::Main);
  Listen();
  g_log.clear();
  gui->ShowScreen(ScreenTypes::Main);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Main.OnDisable", "Main.OnEnable", "Main.Show"}));
  EXPECT_EQ(raised, (std::vector<ScreenTypes>{ScreenTypes::Main}));
  // A repeated show runs the whole switch, so Main becomes its own last screen.
  EXPECT_EQ(gui->LastScreen()->ScreenType(), ScreenTypes::Main);
}

TEST_F(ScreenManager, AScreenTypeWithoutAScreenKeepsTheCurrentOneAndLogsOnce) {
  gui->ShowScreen(ScreenTypes::Main);
  Listen();
  test::LogCapture log;
  gui->ShowScreen(ScreenTypes::Gift);  // not in this layout
  EXPECT_EQ(gui->ActiveScreen()->ScreenType(), ScreenTypes::Main);
  EXPECT_TRUE(gui->FindScreen(ScreenTypes::Main)->gameObject()->activeSelf());
  // Main was the first screen shown, so there was no last one; the failed request must not move
  // Main into that slot.
  EXPECT_EQ(gui->LastScreen(), nullptr);
  EXPECT_TRUE(raised.empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("Gift"));
}

TEST_F(ScreenManager, CoverCallsDoNotNest) {
  gui->SetTransaction(true);
  gui->SetTransaction(true);
  EXPECT_TRUE(gui->IsTransactionShown());
  // One false undoes two trues: the cover is a flag, not a counter.
  gui->SetTransaction(false);
  EXPECT_FALSE(gui->IsTransactionShown());
}
