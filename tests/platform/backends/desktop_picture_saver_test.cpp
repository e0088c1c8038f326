// The desktop's picture saver: the folder it writes to, as given or as the user folders say, and
// what it tells the player.
#include "platform/backends/desktop/desktop_picture_saver.h"

#include "../storage/scoped_env.h"
#include "../storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sw;

TEST(DesktopPictureSaver, SavesInTheGivenFolderUnderNamesOfItsOwnAndShowsTheHomeAsATilde) {
  test::TempDir tmp;
  test::ScopedEnv home("HOME", tmp.Path().c_str());
  DesktopPictureSaver saver(tmp / "shared");
  const Image pic(16, 16, Color::White());
  const SavedPicture a = saver.Save(pic, "level_2_2026-12-24");
  const SavedPicture b = saver.Save(pic, "level_2_2026-12-24");
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.path, (tmp / "shared" / "level_2_2026-12-24.png").string());
  EXPECT_EQ(b.path, (tmp / "shared" / "level_2_2026-12-24_2.png").string());
  EXPECT_EQ(a.shownPath, "~/shared/level_2_2026-12-24.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(a.path));
  EXPECT_TRUE(std::filesystem::is_regular_file(b.path));

  const SavedPicture refused = saver.Save(pic, "../level_2");
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.path.empty());
  EXPECT_TRUE(refused.shownPath.empty());
  EXPECT_FALSE(refused.error.empty());
}

TEST(DesktopPictureSaver, WithoutAFolderUsesTheGamesFolderInTheUsersPicturesFolder) {
  test::TempDir tmp;
  std::filesystem::create_directories(tmp / "config");
  std::ofstream(tmp / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  test::ScopedEnv home("HOME", tmp.Path().c_str()), config("XDG_CONFIG_HOME", (tmp / "config").c_str());
  DesktopPictureSaver saver;
  EXPECT_EQ(saver.Folder(), tmp / "Bilder" / DesktopPictureSaver::FOLDER_NAME);
  const SavedPicture saved = saver.Save(Image(8, 8, Color::White()), "level_1_2026-12-24");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.shownPath, std::string("~/Bilder/") + DesktopPictureSaver::FOLDER_NAME + "/level_1_2026-12-24.png");

  // No home folder to start from: it says so instead of writing somewhere odd.
  test::ScopedEnv noHome("HOME", nullptr);
  const SavedPicture nowhere = saver.Save(Image(8, 8, Color::White()), "level_1_2026-12-24");
  EXPECT_FALSE(nowhere.ok);
  EXPECT_FALSE(nowhere.error.empty());
}
