// A gallery spool shared as a picture: the file's name made from the game's own numbers, what is
// handed to the saver, and what the player and the report are told.
#include "meta/spool_share.h"

#include "meta/gallery_spool.h"
#include "platform/services/services.h"
#include "platform/storage/new_picture_file.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

std::tm Date(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return t;
}

/// Keeps the stems asked for; answers as told.
class RecordingSaver : public IPictureSaver {
 public:
  explicit RecordingSaver(bool ok, std::vector<std::string>* stems) : ok_(ok), stems_(stems) {}
  SavedPicture Save(const Image& picture, const std::string& stem) override {
    stems_->push_back(stem);
    SavedPicture r;
    if (!ok_) return r.error = "disk full", r;
    r.ok = true;
    r.path = "/home/ada/Pictures/Spoolwright/" + stem + ".png";
    r.shownPath = "~/Pictures/Spoolwright/" + stem + ".png";
    lastWidth = picture.width;
    return r;
  }
  int lastWidth = 0;

 private:
  bool ok_;
  std::vector<std::string>* stems_;
};

class SpoolShareTest : public test::EngineTest {
 protected:
  void TearDown() override {
    Services::Reset();
    EngineTest::TearDown();
  }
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
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> stems;
    auto saver = std::make_unique<RecordingSaver>(c.saverOk, &stems);
    RecordingSaver* seen = saver.get();
    Services::SetPictureSaver(std::move(saver));
    GallerySpool& spool = MakeSpool(3);
    const SpoolShareResult r = SpoolShare::Share(spool, [&](const GallerySpool& s) {
      EXPECT_EQ(&s, &spool);
      return c.pictureMade ? Image(64, 64, Color::White()) : Image();
    });
    ++count;
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.spool, "spool_3");
    EXPECT_EQ(r.width, c.pictureMade ? 64 : 0);
    // An empty picture never reaches the saver.
    ASSERT_EQ(stems.size(), c.pictureMade ? 1u : 0u);
    if (c.pictureMade) {
      EXPECT_EQ(stems[0].rfind("level_4_", 0), 0u) << stems[0];
      EXPECT_EQ(seen->lastWidth, c.saverOk ? 64 : 0);
    }
    if (c.ok) {
      EXPECT_EQ(r.path, "/home/ada/Pictures/Spoolwright/" + stems[0] + ".png");
      EXPECT_EQ(r.message, std::string(SpoolShare::SAVED_PREFIX) + "~/Pictures/Spoolwright/" + stems[0] + ".png");
    } else {
      EXPECT_TRUE(r.path.empty());
      EXPECT_EQ(r.message, SpoolShare::FAILED_TEXT);
    }
    ASSERT_NE(SpoolShare::Last(), nullptr);
    EXPECT_EQ(SpoolShare::Last()->ok, c.ok);
    EXPECT_EQ(SpoolShare::Last()->message, r.message);
    EXPECT_EQ(SpoolShare::Count(), count);
  }
}

TEST_F(SpoolShareTest, WithoutAPlatformSaverNothingIsSavedAndThePlayerIsToldSo) {
  EXPECT_EQ(SpoolShare::Last(), nullptr);
  EXPECT_EQ(SpoolShare::Count(), 0);
  const SpoolShareResult r =
      SpoolShare::Share(MakeSpool(0), [](const GallerySpool&) { return Image(64, 64, Color::White()); });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, SpoolShare::FAILED_TEXT);
}
