#pragma once
// Boots the real game with fakes (preferences in memory, no GL) and plays it like a player would.
#include "boot/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "platform/storage/temp_dir.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"
#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sw::test {

class GameTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  // Declared first, so it puts the statics back after the session has gone.
  ScopedGameStatics statics;
  std::unique_ptr<GameSession> session;
  /// Save files (and, with persistentPrefs, the preference store) of this test only; a second
  /// Boot after EndRun plays the next run of the same install.
  TempDir dataDir;
  bool persistentPrefs = false;
  /// Set before Boot to change what the session is made with (its ad service, reachability).
  std::function<void(SessionOptions&)> configure;

  void Boot(std::vector<std::pair<std::string, std::string>> prefs = {}, int width = 1080, int height = 1920) {
    SessionOptions o;
    o.display = DisplayMode::Null;
    o.memoryPreferences = !persistentPrefs;
    o.dataDir = dataDir.Path();
    o.width = width;
    o.height = height;
    o.prefs = std::move(prefs);
    // The consent check has tests of its own; these start as a player who accepted long ago.
    o.acceptConsent = true;
    if (configure) configure(o);
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok());
    ASSERT_TRUE(RunUntil([] { return Gui() && Gui()->ActiveScreen() && !Gui()->IsTransactionShown(); }));
    // The level is built when the game scene's controller starts, on the frame after the screen shows.
    Frames(2);
  }
  void TearDown() override { session.reset(); }
  /// The player quits: the session ends, what it saved stays for the next Boot.
  void EndRun() { session.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Frame(DT);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      session->Frame(DT);
    }
    return done();
  }
  static GUIManager* Gui() { return GUIManager::Instance(); }
  static ScreenTypes Screen() {
    GUIScreen* s = Gui() ? Gui()->ActiveScreen() : nullptr;
    return s ? s->ScreenType() : ScreenTypes::None;
  }
  static Level* CurrentLevel() {
    GameController* gc = GameController::Instance();
    return gc ? gc->CurrentLevel() : nullptr;
  }
  bool Click(const std::string& button) {
    if (!UIQuery::Click(button)) return false;
    Frames(1);
    return true;
  }
  void Down(Vector2 p) {
    EventSystem::Enqueue({PointerAction::Down, 0, p});
    Frames(1);
  }
  void Up(Vector2 p) {
    EventSystem::Enqueue({PointerAction::Up, 0, p});
    Frames(1);
  }
  bool HasButton(const std::string& name) {
    for (auto& b : UIQuery::ActiveButtonNames())
      if (b == name) return true;
    return false;
  }
  void WaitForCoverToLift() {
    ASSERT_TRUE(RunUntil([] { return !Gui()->IsTransactionShown(); }));
    Frames(2);
  }
};

}  // namespace sw::test
