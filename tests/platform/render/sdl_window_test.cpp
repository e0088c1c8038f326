// The window path on SDL's offscreen driver: it must start, draw and translate input like a real
// window (skipped where that driver cannot make a GL ES 3 context).
#include "platform/render/display.h"

#include "platform/render/render_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace sw;

namespace {

// Points SDL at its offscreen driver for one test and puts the old choice back afterwards.
class OffscreenVideoDriver {
 public:
  OffscreenVideoDriver() {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) previous_ = old;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  ~OffscreenVideoDriver() {
    if (previous_)
      setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace

TEST(SdlWindow, StartsDrawsAndDeliversPointerEventsOnTheOffscreenDriver) {
  OffscreenVideoDriver driver;
  auto display = Display::CreateWindow(Display::DEFAULT_WIDTH, Display::DEFAULT_HEIGHT, "Spoolwright test", false);
  if (!display) GTEST_SKIP() << "SDL's offscreen driver cannot make a GL ES 3 window here";

  EXPECT_EQ(display->Width(), Display::DEFAULT_WIDTH);
  EXPECT_EQ(display->Height(), Display::DEFAULT_HEIGHT);
  GraphicsDevice& device = display->Device();
  EXPECT_EQ(device.Backend(), GraphicsBackend::Gles);
  device.BeginPass(nullptr);
  device.Clear(true, true, Color(0, 1, 0, 1));
  EXPECT_TRUE(test::PixelIs(device.ReadPixels(10, 10, 1, 1), 0, 0, Color(0, 1, 0, 1), 0));
  display->SetTitle("Spoolwright test, renamed");
  display->Present();
  EXPECT_EQ(device.LastFrameStats().passes, 1);

  std::vector<InputEvent> events;
  display->PollEvents(events);  // whatever the driver reports on creation
  events.clear();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  ASSERT_EQ(SDL_PushEvent(&release), 1);
  display->PollEvents(events);
  std::vector<InputEvent> pointer;
  for (const InputEvent& e : events)
    if (e.IsPointer()) pointer.push_back(e);
  ASSERT_EQ(pointer.size(), 2u);
  EXPECT_EQ(pointer[0].type, InputEventType::PointerDown);
  EXPECT_EQ(pointer[1].type, InputEventType::PointerUp);
  EXPECT_EQ(pointer[0].position, Vector2(10, Display::DEFAULT_HEIGHT - 1 - 20));
}
