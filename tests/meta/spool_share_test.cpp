// A gallery spool shared as a picture: the file's name made from the game's own numbers, what is
// handed to the saver, and what the player and the report are told.
#include "meta/spool_share.h"

#include "meta/gallery_spool.h"
#include "platform/backends/desktop/desktop_picture_saver.h"
#include "platform/services/services.h"
#include "platform/storage/new_picture_file.h"
#include "platform/storage/scoped_env.h"
#include "platform/storage/temp_dir.h"
#include "support/engine_fixture.h"
#include "ui/gui_system_message_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace sw;

namespace {

// std::tm counts years from 1900 and months from 0, so Date(2026, 12, 24) holds 126 and 11. The
// remaining fields stay zero and mktime is not run, so the weekday is not filled in.
std::tm Date(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return t;
}

/// Keeps the stems asked for; answers as told, at once (the answer still waits for Dispatch).
class RecordingSaver : public IPictureSaver {
 public:
  explicit RecordingSaver(bool ok, std::vector<std::string>* stems) : ok_(ok), stems_(stems) {}
  // Set only by a save that succeeds, so a refused 64-pixel picture still reads 0 here.
  int lastWidth = 0;

 protected:
  // The stem is recorded before ok_ is looked at, so a refused save still shows that a picture was
  // handed over.
  void Start(Image picture, std::string stem, PictureSaved done) override {
    stems_->push_back(stem);
    SavedPicture r;
    if (ok_) {
      r.ok = true;
      r.path = "/home/ada/Pictures/Spoolwright/" + stem + ".png";
      r.shownPath = "~/Pictures/Spoolwright/" + stem + ".png";
      lastWidth = picture.width;
    } else {
      r.error = "disk full";
    }
    Answer(std::move(done), std::move(r));
  }

 private:
  bool ok_;
  // Borrowed: the vector must outlive every Start. It lets a test read the stems after the saver
  // itself has been moved into Services.
  std::vector<std::string>* stems_;
};

class SpoolShareTest : public test::EngineTest {
 protected:
  // A test's saver is installed in Services, outside the fixture's own members, so it is reset
  // here, before the engine is torn down.
  void TearDown() override {
    Services::Reset();
    EngineTest::TearDown();
  }
  // levelNumber counts from 0 and goes unchanged into the id and the record's name, while the
  // picture's stem shows it one higher: MakeSpool(3) is "spool_3" but its file starts with
  // "level_4_".
  GallerySpool& MakeSpool(int levelNumber) {
    GameObject* go = GameObject::Create("spool");
    auto* spool = go->AddComponent<GallerySpool>();
    spool->_id = "spool_" + std::to_string(levelNumber);
    spool->_spoolSaveInfo._name = spool->_id;
    spool->_spoolSaveInfo._levelNumber = levelNumber;
    return *spool;
  }
};

}  // namespace

// The shown level is the stored one plus one, with negatives treated as the first level: 31 gives
// 32 and -7 gives 1. Month and day are padded to two digits, and every stem made must also pass
// the storage side's own check, IsPictureStem.
TEST(SpoolSharePictureStem, IsMadeFromTheShownLevelAndTheDateOnly) {
  const struct {
    int level;
    std::tm date;
    const char* stem;
  } cases[] = {
      {0, Date(2026, 12, 24), "level_1_2026-12-24"},
      {31, Date(2027, 1, 5), "level_32_2027-01-05"},
      {-7, Date(2026, 3, 9), "level_1_2026-03-09"},
      {1'000'000'000, Date(2026, 12, 31), "level_1000000001_2026-12-31"},
  };
  for (const auto& c : cases) {
    const std::string stem = SpoolShare::PictureStem(c.level, c.date);
    EXPECT_EQ(stem, c.stem);
    EXPECT_TRUE(IsPictureStem(stem)) << stem;
  }
}

TEST_F(SpoolShareTest, SavesThePictureAndSaysWhereOrSaysItFailed) {
  const struct {
    const char* what;
    bool pictureMade;
    bool saverOk;
    bool ok;
  } cases[] = {
      {"saved", true, true, true},
      {"the saver refused", true, false, false},
      {"no picture could be drawn", false, true, false},
  };
  // Share's count runs on through the whole test, so the expected value is carried from case to
  // case and failures add to it too.
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> stems;
    auto saver = std::make_unique<RecordingSaver>(c.saverOk, &stems);
    // Ownership goes to Services on the next line; this pointer stays usable until the following
    // case installs another saver.
    RecordingSaver* seen = saver.get();
    Services::SetPictureSaver(std::move(saver));
    GallerySpool& spool = MakeSpool(3);
    // The callback must be given the very spool that was shared, not a copy. An empty Image stands
    // for a drawing that failed.
    SpoolShare::Share(spool, [&](const GallerySpool& s) {
      EXPECT_EQ(&s, &spool);
      return c.pictureMade ? Image(64, 64, Color::White()) : Image();
    });
    ++count;
    // A drawn picture's answer comes in a later frame; one that could not be drawn fails at once.
    EXPECT_EQ(SpoolShare::Pending(), c.pictureMade ? 1 : 0);
    Services::PictureSaver().Dispatch();
    EXPECT_EQ(SpoolShare::Pending(), 0);
    ASSERT_NE(SpoolShare::Last(), nullptr);
    const SpoolShareResult r = *SpoolShare::Last();
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.spool, "spool_3");
    // The width is that of the drawn picture and not part of the saver's answer, so it is 64 even
    // when the saver refuses.
    EXPECT_EQ(r.width, c.pictureMade ? 64 : 0);
    // An empty picture never reaches the saver.
    ASSERT_EQ(stems.size(), c.pictureMade ? 1u : 0u);
    if (c.pictureMade) {
      // rfind with position 0 is a prefix test. Only the level part is compared, because the rest
      // of the stem depends on the day the test runs.
      EXPECT_EQ(stems[0].rfind("level_4_", 0), 0u) << stems[0];
      EXPECT_EQ(seen->lastWidth, c.saverOk ? 64 : 0);
    }
    // The result keeps the full path, while the message uses the saver's shorter shownPath. On
    // failure the saver's "disk full" does not reach the message, which is the fixed text.
    if (c.ok) {
      EXPECT_EQ(r.path, "/home/ada/Pictures/Spoolwright/" + stems[0] + ".png");
      EXPECT_EQ(r.message, std::string(SpoolShare::SAVED_PREFIX) + "~/Pictures/Spoolwright/" + stems[0] + ".png");
    } else {
      EXPECT_TRUE(r.path.empty());
      EXPECT_EQ(r.message, SpoolShare::FAILED_TEXT);
    }
    EXPECT_EQ(SpoolShare::Count(), count);
  }
}

TEST_F(SpoolShareTest, WithoutAPlatformSaverNothingIsSavedAndThePlayerIsToldSo) {
  // Share's record is reached through static calls, so these two lines also require that nothing
  // from an earlier test is still remembered.
  EXPECT_EQ(SpoolShare::Last(), nullptr);
  EXPECT_EQ(SpoolShare::Count(), 0);
  SpoolShare::Share(MakeSpool(0), [](const GallerySpool&) { return Image(64, 64, Color::White()); });
  Services::PictureSaver().Dispatch();
  ASSERT_NE(SpoolShare::Last(), nullptr);
  EXPECT_FALSE(SpoolShare::Last()->ok);
  EXPECT_EQ(SpoolShare::Last()->message, SpoolShare::FAILED_TEXT);
}

// The real desktop saver, on its own thread: what the player is told waits for the file, and
// comes through the main thread's Dispatch like any frame's.
TEST_F(SpoolShareTest, TheFileIsWrittenOffTheMainThreadAndItsAnswerReachesTheToastAndTheReport) {
  test::TempDir home;
  test::ScopedEnv env("HOME", home.Path().c_str());
  // A regular file named "taken" makes the folder "taken/shared" impossible to create. The unnamed
  // stream closes at the end of this statement, so the file is complete before any saver runs.
  std::ofstream(home / "taken") << "a file where the folder would go";
  auto* toast = GameObject::Create("toast")->AddComponent<GUISystemMesssageController>();
  const auto picture = [](const GallerySpool&) { return Image(32, 32, Color::White()); };
  const struct {
    const char* what;
    const char* folder;
    int shares;
    bool ok;
  } cases[] = {
      {"saved", "shared", 1, true},
      {"two taps in quick succession", "twice", 2, true},
      {"a folder that cannot be made", "taken/shared", 1, false},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder, so the directory listing below counts this case's files alone.
    Services::SetPictureSaver(std::make_unique<DesktopPictureSaver>(home / c.folder));
    const int shownBefore = toast->ShownCount();
    const SpoolShareResult* lastBefore = SpoolShare::Last();
    // The text is copied because the result behind the pointer may be replaced by the shares
    // below.
    const std::string lastMessageBefore = lastBefore ? lastBefore->message : "";
    // Both shares in the "twice" case are of the same level, one right after the other, so they
    // would normally ask for the same stem and the saver has to give them different file names.
    for (int i = 0; i < c.shares; ++i) SpoolShare::Share(MakeSpool(1), picture);
    count += c.shares;
    EXPECT_EQ(SpoolShare::Count(), count);
    EXPECT_EQ(SpoolShare::Pending(), c.shares);
    // Flush lets the saver's work finish without delivering its answers; Dispatch does that.
    // Checking between the two shows that a finished file alone changes neither the toast nor the
    // report.
    Services::PictureSaver().Flush();
    EXPECT_EQ(toast->ShownCount(), shownBefore) << "nothing is said before the main thread hears the answer";
    EXPECT_EQ(SpoolShare::Last() ? SpoolShare::Last()->message : "", lastMessageBefore);

    Services::PictureSaver().Dispatch();
    EXPECT_EQ(SpoolShare::Pending(), 0);
    ASSERT_NE(SpoolShare::Last(), nullptr);
    const SpoolShareResult& r = *SpoolShare::Last();
    EXPECT_EQ(r.ok, c.ok);
    // The toast shows the first answer; one that comes while it is up is in the report.
    EXPECT_EQ(toast->ShownCount(), shownBefore + 1);
    if (c.ok) {
      const std::string shownFolder = std::string(SpoolShare::SAVED_PREFIX) + "~/" + c.folder + "/";
      EXPECT_EQ(r.message, shownFolder + std::filesystem::path(r.path).filename().string());
      std::set<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(home / c.folder)) {
        names.insert(entry.path().filename().string());
        EXPECT_TRUE(entry.is_regular_file());
      }
      EXPECT_EQ(names.size(), static_cast<std::size_t>(c.shares)) << "each tap its own file, no temporary left";
      EXPECT_EQ(names.count(std::filesystem::path(r.path).filename().string()), 1u);
      // With two shares the toast holds the first answer and r the last, so they name different
      // files. The name is therefore cut out of the toast's own text and looked up in the folder.
      ASSERT_EQ(toast->LastMessage().rfind(shownFolder, 0), 0u) << toast->LastMessage();
      EXPECT_EQ(names.count(toast->LastMessage().substr(shownFolder.size())), 1u) << toast->LastMessage();
    } else {
      EXPECT_TRUE(r.path.empty());
      EXPECT_EQ(r.message, SpoolShare::FAILED_TEXT);
      EXPECT_EQ(toast->LastMessage(), SpoolShare::FAILED_TEXT);
      EXPECT_FALSE(std::filesystem::exists(home / c.folder));
    }
    // The toast goes, so the next case's answer is shown.
    Step(static_cast<int>(GUISystemMesssageController::DISPLAY_SECONDS * 60) + 2);
    EXPECT_FALSE(toast->IsBusy());
  }
}
