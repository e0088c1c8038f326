#pragma once
// The real game without a window, its network services talking to servers the test makes. Frames
// run on a wall clock: the services' transfers run on threads of their own.
#include "boot/game_session.h"
#include "platform/storage/temp_dir.h"
#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace sw::test {

class ServiceSessionTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  // Declared first, so it puts the statics back after the session has gone.
  ScopedGameStatics statics;
  TempDir data;
  std::unique_ptr<GameSession> session;

  void TearDown() override { session.reset(); }

  /// A session on `o` without a window; its files go to the test's own folder unless `o` names one.
  void Start(SessionOptions o) {
    o.display = DisplayMode::Null;
    if (o.dataDir.empty()) o.dataDir = data.Path();
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok());
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      session->Frame(DT);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace sw::test
