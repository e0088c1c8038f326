#include "platform/render/display.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(WindowPlacement, TheDefaultWindowFitsTheUsableAreaAtThePortraitAspect) {
  struct Case {
    const char* screen;
    DesktopRect usable;
    int titleBar;
    DesktopRect want;
  };
  const Case cases[] = {
      // A 1366 x 768 laptop with a 32-unit panel at the top: the default would stand out by 200.
      {"laptop", {0, 32, 1366, 736}, 30, {484, 62, 397, 706}},
      {"full hd", {0, 0, 1920, 1080}, 30, {690, 75, 540, 960}},
      // A second screen to the right of the first, with its own origin.
      {"second screen", {1920, 0, 1280, 1024}, 0, {2290, 32, 540, 960}},
      {"portrait phone", {0, 0, 1080, 2340}, 0, {270, 690, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    DesktopRect r = PlaceWindow(c.usable, 0, 0, c.titleBar);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.width, c.want.width);
    EXPECT_EQ(r.height, c.want.height);
    EXPECT_GE(r.y - c.titleBar, c.usable.y);
    EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
    EXPECT_LE(r.x + r.width, c.usable.x + c.usable.width);
  }
}

TEST(WindowPlacement, AnAskedSizeIsKeptWithItsTitleBarOnTheArea) {
  DesktopRect r = PlaceWindow({0, 0, 1366, 768}, 1080, 1920, 30);
  EXPECT_EQ(r.width, 1080);
  EXPECT_EQ(r.height, 1920);
  EXPECT_EQ(r.x, 143);
  EXPECT_EQ(r.y, 30) << "not above the screen, where the title bar could not be reached";
  r = PlaceWindow({0, 0, 1366, 768}, 300, 400, 30);
  EXPECT_EQ(r.x, 533);
  EXPECT_EQ(r.y, 199);
}
