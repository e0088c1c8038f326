// The desktop's picture saver: the folder it writes to, as given or as the user folders say, and
// what it tells the player.
#include "platform/backends/desktop/desktop_picture_saver.h"

#include "../storage/scoped_env.h"
#include "../storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace sw;

namespace {

/// Starts a save and waits for its answer, as a frame's Dispatch would hand it over.
SavedPicture SaveAndWait(DesktopPictureSaver& saver, const Image& picture, const std::string& stem) {
  SavedPicture answer;
  bool answered = false;
  saver.Save(picture, stem, [&](const SavedPicture& r) {
    answer = r;
    answered = true;
  });
  saver.Flush();
  saver.Dispatch();
  EXPECT_TRUE(answered) << stem;
  return answer;
}

}  // namespace

TEST(DesktopPictureSaver, SavesInTheGivenFolderUnderNamesOfItsOwnAndShowsTheHomeAsATilde) {
  test::TempDir tmp;
  test::ScopedEnv home("HOME", tmp.Path().c_str());
  DesktopPictureSaver saver(tmp / "shared");
  const Image pic(16, 16, Color::White());
  // Two taps in quick succession: the second save starts before the first is written.
  std::vector<SavedPicture> answers;
  std::vector<std::thread::id> answeredOn;
  for (int i = 0; i < 2; ++i)
    saver.Save(pic, "level_2_2026-12-24", [&](const SavedPicture& r) {
      answers.push_back(r);
      answeredOn.push_back(std::this_thread::get_id());
    });
  saver.Flush();
  EXPECT_TRUE(answers.empty()) << "an answer waits for the main thread's Dispatch";
  EXPECT_EQ(saver.Pending(), 2);
  saver.Dispatch();
  EXPECT_EQ(saver.Pending(), 0);
  ASSERT_EQ(answers.size(), 2u);
  for (const std::thread::id& id : answeredOn) EXPECT_EQ(id, std::this_thread::get_id());
  const SavedPicture& a = answers[0];
  const SavedPicture& b = answers[1];
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.path, (tmp / "shared" / "level_2_2026-12-24.png").string());
  EXPECT_EQ(b.path, (tmp / "shared" / "level_2_2026-12-24_2.png").string());
  EXPECT_EQ(a.shownPath, "~/shared/level_2_2026-12-24.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(a.path));
  EXPECT_TRUE(std::filesystem::is_regular_file(b.path));

  const SavedPicture refused = SaveAndWait(saver, pic, "../level_2");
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
  const SavedPicture saved = SaveAndWait(saver, Image(8, 8, Color::White()), "level_1_2026-12-24");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.shownPath, std::string("~/Bilder/") + DesktopPictureSaver::FOLDER_NAME + "/level_1_2026-12-24.png");

  // No home folder to start from: it says so instead of writing somewhere odd.
  test::ScopedEnv noHome("HOME", nullptr);
  const SavedPicture nowhere = SaveAndWait(saver, Image(8, 8, Color::White()), "level_1_2026-12-24");
  EXPECT_FALSE(nowhere.ok);
  EXPECT_FALSE(nowhere.error.empty());
}

TEST(DesktopPictureSaver, AFolderThatCannotBeMadeIsAFailureAndNoFile) {
  test::TempDir tmp;
  // A file where a folder would have to be: no folder can be made under it, whoever runs the test.
  std::ofstream(tmp / "taken") << "not a folder";
  for (const BackgroundFileWriter::Mode mode :
       {BackgroundFileWriter::Mode::OwnThread, BackgroundFileWriter::Mode::InPlace}) {
    DesktopPictureSaver saver(tmp / "taken" / "shared", mode);
    const SavedPicture r = SaveAndWait(saver, Image(8, 8, Color::White()), "level_2_2026-12-24");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.path.empty());
    EXPECT_TRUE(r.shownPath.empty());
    EXPECT_FALSE(r.error.empty());
  }
}
