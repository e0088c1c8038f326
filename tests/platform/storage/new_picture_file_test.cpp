// Pictures written as new files: names the game makes, the next free name, never over a file
// that is there, nothing half written left behind.
#include "platform/storage/new_picture_file.h"

#include "file_bytes.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <set>

using namespace sw;

namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(NewPictureFile, TakesOnlyNamesTheGameMakes) {
  for (const char* ok : {"level_4_2026-12-24", "a", "0", "spool-1_x"}) EXPECT_TRUE(IsPictureStem(ok)) << ok;
  for (const char* bad : {"", "../evil", "a/b", ".hidden", "_x", "-x", "Level", "a b", "a.png", "a\\b", "caf\xc3\xa9"})
    EXPECT_FALSE(IsPictureStem(bad)) << bad;
  EXPECT_TRUE(IsPictureStem(std::string(64, 'a')));
  EXPECT_FALSE(IsPictureStem(std::string(65, 'a')));
  EXPECT_EQ(PictureFileName("level_2", 1), "level_2.png");
  EXPECT_EQ(PictureFileName("level_2", 2), "level_2_2.png");
  EXPECT_EQ(PictureFileName("level_2", 13), "level_2_13.png");
}

TEST(NewPictureFile, WritesTheNextFreeNameAndNeverReplacesAFile) {
  struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } umask022;
  test::TempDir tmp;
  const std::filesystem::path folder = tmp / "Pictures" / "Spoolwright";  // made on the way
  const Image red(8, 6, Color(1, 0, 0, 1)), blue(8, 6, Color(0, 0, 1, 1));

  const NewPictureFile first = WriteNewPicture(folder, "level_3", red);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.path, folder / "level_3.png");
  const std::optional<Image> back = Image::Decode(test::ReadAll(first.path));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 8);
  EXPECT_EQ(back->height, 6);
  EXPECT_EQ(back->rgba, red.rgba);
  // Readable as the player's other new files are, not only by its owner as a temporary file is.
  EXPECT_EQ(std::filesystem::status(first.path).permissions(), static_cast<std::filesystem::perms>(0644));

  // The player's own file of the next name stays as it is; the picture takes the one after.
  { std::ofstream(folder / "level_3_2.png") << "my own file"; }
  const NewPictureFile second = WriteNewPicture(folder, "level_3", blue);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.path, folder / "level_3_3.png");
  EXPECT_EQ(ReadText(folder / "level_3_2.png"), "my own file");
  EXPECT_EQ(Image::Decode(test::ReadAll(first.path))->rgba, red.rgba) << "the first picture is untouched";
  EXPECT_EQ(Image::Decode(test::ReadAll(second.path))->rgba, blue.rgba);

  // Nothing else is left in the folder: no temporary file of either write.
  EXPECT_EQ(Names(folder), (std::set<std::string>{"level_3.png", "level_3_2.png", "level_3_3.png"}));
}

TEST(NewPictureFile, RefusesWhatItCannotWriteAndLeavesNothingBehind) {
  test::TempDir tmp;
  const Image pic(4, 4, Color::White());
  { std::ofstream(tmp / "a_file") << "x"; }
  const struct {
    const char* what;
    std::filesystem::path folder;
    std::string stem;
    Image picture;
  } cases[] = {
      {"a folder under a file", tmp / "a_file" / "Pictures", "level_1", pic},
      {"a stem that climbs out", tmp / "ok", "../level_1", pic},
      {"a stem with a folder", tmp / "ok", "sub/level_1", pic},
      {"an empty picture", tmp / "ok", "level_1", Image()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NewPictureFile r = WriteNewPicture(c.folder, c.stem, c.picture);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.path.empty());
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_EQ(Names(tmp.Path()), (std::set<std::string>{"a_file"})) << "no folder or file was made";
}
