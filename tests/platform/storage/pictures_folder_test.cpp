// The pictures folder as the desktop's user folders name it, and paths as the player reads them.
#include "platform/storage/pictures_folder.h"

#include "scoped_env.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sw;

// The home folder is handed in as an argument, so neither the real environment nor the disk
// affects these cases.
TEST(PicturesFolder, ReadsThePicturesEntryOfUserDirsAsTheFoldersToolsDo) {
  const std::filesystem::path home = "/home/ada";
  struct Case {
    const char* what;
    const char* text;
    const char* expected;  // null: no setting taken
  };
  // $HOME counts only when the value ends there or a slash follows, so $HOMEPAGE is not taken for
  // it. Inside the quotes a backslash makes the next character literal: the file's \$1 comes out
  // as $1. A line that cannot be used is skipped rather than clearing an earlier setting, which is
  // why "Kept" survives the relative path after it.
  const Case cases[] = {
      {"under $HOME", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ada/Bilder"},
      {"absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"$HOME alone: the home folder itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ada"},
      {"a nested folder, normalised", "XDG_PICTURES_DIR=\"$HOME//Media/./Pictures/\"", "/home/ada/Media/Pictures/"},
      {"escaped characters inside the quotes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"",
       "/home/ada/My \"Pics\" $1"},
      {"among the other entries, with comments and blanks",
       "# written by the tools\n\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR = \"$HOME/Fotos\"  # mine\n"
       "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/home/ada/Fotos"},
      {"the last setting counts", "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/home/ada/New"},
      {"a bad later line keeps the earlier one", "XDG_PICTURES_DIR=\"$HOME/Kept\"\nXDG_PICTURES_DIR=\"Relative\"\n",
       "/home/ada/Kept"},
      {"windows line ends", "XDG_PICTURES_DIR=\"$HOME/Crlf\"\r\n", "/home/ada/Crlf"},
      {"missing", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", nullptr},
      {"empty file", "", nullptr},
      {"relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", nullptr},
      {"never closed", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", nullptr},
      {"another variable", "XDG_PICTURES_DIR=\"$HOMEPAGE/Pictures\"\n", nullptr},
      {"a longer key", "XDG_PICTURES_DIR_OLD=\"$HOME/Old\"\n", nullptr},
      {"commented out", "# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", nullptr},
      {"trailing junk after the quotes", "XDG_PICTURES_DIR=\"$HOME/Pictures\" rm -rf\n", nullptr},
      {"empty value", "XDG_PICTURES_DIR=\"\"\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::filesystem::path> dir = PicturesDirFromUserDirs(c.text, home);
    if (!c.expected) {
      // The streamed value is evaluated only when the expectation fails, and then dir does hold a
      // path.
      EXPECT_FALSE(dir.has_value()) << *dir;
    } else {
      ASSERT_TRUE(dir.has_value());
      // Path comparison goes element by element, so a trailing slash matters:
      // "/home/ada/Media/Pictures/" is not equal to the same path without it.
      EXPECT_EQ(*dir, std::filesystem::path(c.expected).lexically_normal());
    }
  }
  // Without a home folder "$HOME/..." means nothing; an absolute path still does.
  EXPECT_FALSE(PicturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"", "").has_value());
  EXPECT_EQ(PicturesDirFromUserDirs("XDG_PICTURES_DIR=\"/srv/p\"", ""), std::filesystem::path("/srv/p"));
}

// The steps build on each other: each adds or overwrites a user-dirs.dirs file and the earlier
// ones stay, so moving a step changes what the later calls find.
TEST(PicturesFolder, FindsUserDirsInTheConfigurationFolderAndFallsBackToPicturesInTheHome) {
  test::TempDir tmp;
  const std::filesystem::path home = tmp / "home", config = tmp / "config";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(config);
  // Opening the stream empties an existing file, so each write replaces the whole setting, and the
  // temporary closes it before the next lookup.
  auto write = [](const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; };
  const std::string homeS = home.string(), configS = config.string();

  // No file anywhere: Pictures in the home folder.
  EXPECT_EQ(UserPicturesDir(homeS, ""), home / "Pictures");
  EXPECT_EQ(UserPicturesDir(homeS, configS), home / "Pictures");
  // The home's .config is read when no configuration folder is set, or a relative one.
  write(home / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromDotConfig\"\n");
  EXPECT_EQ(UserPicturesDir(homeS, ""), home / "FromDotConfig");
  EXPECT_EQ(UserPicturesDir(homeS, "relative/config"), home / "FromDotConfig");
  // A configuration folder is read instead of .config, and without the entry there is the fallback.
  EXPECT_EQ(UserPicturesDir(homeS, configS), home / "Pictures");
  // Just before this the configuration folder held no file, and the answer was the fallback, not
  // the FromDotConfig entry that still exists.
  write(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromConfigHome\"\n");
  EXPECT_EQ(UserPicturesDir(homeS, configS), home / "FromConfigHome");
  // An unusable entry ends the same way as a missing file: the fallback in the home, without a
  // second look in .config.
  write(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"Relative\"\n");
  EXPECT_EQ(UserPicturesDir(homeS, configS), home / "Pictures");
  // No home, or a relative one: nowhere.
  EXPECT_EQ(UserPicturesDir("", configS), std::filesystem::path());
  // An empty path is the answer for "nowhere", so callers must check for it before adding a file
  // name.
  EXPECT_EQ(UserPicturesDir("relative/home", configS), std::filesystem::path());

  // The environment's own.
  write(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromEnv\"\n");
  // From here the calls without a home argument take it from the environment. The folder name
  // FromEnv is new, so a match cannot come from an earlier step.
  test::ScopedEnv setHome("HOME", homeS.c_str()), setConfig("XDG_CONFIG_HOME", configS.c_str());
  EXPECT_EQ(UserPicturesDir(), home / "FromEnv");
  EXPECT_EQ(ShownPath(home / "FromEnv" / "a.png"), "~/FromEnv/a.png");
}

TEST(PicturesFolder, ShowsPathsUnderTheHomeWithATilde) {
  // The home is matched by whole folder names: "/home/adam" starts with the same letters as
  // "/home/ada" but stays as it is. Dots are resolved before matching, so "/home/ada/../bob/x.png"
  // becomes "/home/bob/x.png" and gets no tilde. The home folder itself is shown in full, and an
  // empty home shortens nothing.
  const struct {
    const char* path;
    const char* home;
    const char* shown;
  } cases[] = {
      {"/home/ada/Pictures/Spoolwright/level_1.png", "/home/ada", "~/Pictures/Spoolwright/level_1.png"},
      {"/home/ada/./Pictures/x.png", "/home/ada/", "~/Pictures/x.png"},
      {"/home/adam/Pictures/x.png", "/home/ada", "/home/adam/Pictures/x.png"},
      {"/home/ada/../bob/x.png", "/home/ada", "/home/bob/x.png"},
      {"/srv/x.png", "/home/ada", "/srv/x.png"},
      {"/home/ada", "/home/ada", "/home/ada"},
      {"/home/ada/x.png", "", "/home/ada/x.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPath(c.path, c.home), c.shown) << c.path << " under " << c.home;
}
