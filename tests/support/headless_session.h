#pragma once
// A player's first run drawn off screen, preferences kept in memory: the start the tests that
// look at real pixels share.
#include "boot/game_session.h"

namespace sw::test {

inline SessionOptions HeadlessSessionOptions(int width, int height) {
  SessionOptions o;
  o.display = DisplayMode::Headless;
  o.memoryPreferences = true;
  o.acceptConsent = true;
  o.width = width;
  o.height = height;
  return o;
}

}  // namespace sw::test
