// The screenshot is written a band of rows at a time: the file holds exactly the frame the whole
// read-back gives, whatever the frame's height is in bands.
#include "boot/game_session.h"
#include "gui/gui_manager.h"
#include "support/headless_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace sw;

TEST(Screenshot, TheFileIsTheWholeFramePixelForPixel) {
  // 333 rows: five whole bands of 64 and a part of one.
  constexpr int WIDTH = 190, HEIGHT = 333;
  GameSession session(test::HeadlessSessionOptions(WIDTH, HEIGHT));
  ASSERT_TRUE(session.ok());
  if (session.displayMode() != DisplayMode::Headless) GTEST_SKIP() << "no headless GL ES 3 context on this machine";
  for (int i = 0; i < 600 && !(GUIManager::Instance() && GUIManager::Instance()->ActiveScreen()); ++i)
    session.Frame(1.0f / 60);
  session.Frame(1.0f / 60);

  const std::string path = (std::filesystem::path(::testing::TempDir()) / "screenshot_bands.png").string();
  ASSERT_TRUE(session.Screenshot(path));
  const Image whole = session.CaptureFrame();
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<Image> file = Image::Decode(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->width, WIDTH);
  EXPECT_EQ(file->height, HEIGHT);
  EXPECT_TRUE(file->rgba == whole.rgba);
  // Something was drawn, so the comparison compares pictures, not two blanks.
  EXPECT_NE(std::count(whole.rgba.begin(), whole.rgba.end(), whole.rgba[0]), static_cast<long>(whole.rgba.size()));
  std::filesystem::remove(path);
}
