#pragma once
#include "platform/core/event.h"

#include <cstdint>

namespace sw {

class Time {
 public:
  /// Seconds of the current frame (the headless runner uses a fixed step).
  static float deltaTime();
  /// Game time in seconds since start, summed without drift in double precision.
  static float time();
  static std::uint64_t frameCount();
  /// Wall-clock seconds since the engine started.
  static float realtimeSinceStartup();
};

/// The drawable size in pixels of the window (or the headless frame).
class Screen {
 public:
  static int width();
  static int height();
  /// Raises OnSizeChanged when the size really changes.
  static void SetSize(int width, int height);
  /// The new width and height in pixels: a window resized, a phone turned.
  static inline Event<int, int> OnSizeChanged;
};

class Application {
 public:
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static bool isFocused();
  /// Asks the main loop to end after this frame.
  static void Quit();
  static bool quitRequested();
};

}  // namespace sw
