/*
 * Tests what the SQLite store does with its file: keeping entries across reopening, setting a
 * damaged file aside, falling back to memory and recognising the files it owns. The damage cases
 * share one parameterised test, where a function first spoils prefs.sqlite and the constructor
 * then has to move it away, log one error and start empty. Inner scopes close a store before its
 * file is read raw or opened again, and LogCapture counts the lines logged along the way.
 */
#include "platform/backends/sqlite/sqlite_preference_store.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

using namespace sw;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // rfind with position 0 tests for a prefix. Side files carry the same prefix, so they are left
    // out to count one path per database: prefs.sqlite.damaged-1 is found,
    // prefs.sqlite.damaged-1-wal is not.
    if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found.push_back(e.path());
  }
  return found;
}

TEST(SqlitePreferenceStore, EntriesSurviveReopeningAndTheFileIsInWalMode) {
  test::TempDir dir;
  test::LogCapture log;
  const auto file = dir / "prefs.sqlite";
  {
    SqlitePreferenceStore store(file);
    store.SetInt("level", 12);
    store.SetFloat("progress", 0.75f);
    store.SetString("gift", "brush_3");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Written through a write-ahead log while the connection is open.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite-wal"));
    EXPECT_TRUE(store.IsPersistent());
  }
  // Bytes 18 and 19 of the header are the read and write versions: 2 means WAL, kept in the file.
  auto header = test::ReadAll(file);
  ASSERT_GE(header.size(), 20u);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);

  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("level", 0), 12);
  EXPECT_EQ(reopened.GetFloat("progress", 0), 0.75f);
  EXPECT_EQ(reopened.GetString("gift"), "brush_3");
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_EQ(log.Total(), 0u);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path& file)> damage;
  bool withWal;
};

void WriteStoreWithManyPages(const std::filesystem::path& file) {
  {
    SqlitePreferenceStore store(file);
    for (int i = 0; i < 400; ++i) store.SetString("key_" + std::to_string(i), std::string(200, 'x'));
  }
  // Stamp over the middle of the table's pages, leaving the header valid.
  auto bytes = test::ReadAll(file);
  // 400 values of 200 bytes come to 80,000 bytes before any overhead, well over the 12,288 needed
  // here. The check keeps the fill, which covers offsets 4096 to 12287, inside the buffer.
  ASSERT_GT(bytes.size(), 3u * 4096u);
  std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, std::uint8_t{0xA5});
  test::WriteAll(file, bytes);
}

// Makes a sound SQLite file whose prefs table has other columns. Its format is valid, so only a
// look at the table can tell that it is not the store's.
void WriteForeignDatabase(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('x', 1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

class SqliteDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqliteDamagedFile, IsSetAsideWithOneErrorAndTheStoreStartsEmpty) {
  test::TempDir dir;
  const auto file = dir / "prefs.sqlite";
  GetParam().damage(file);
  if (GetParam().withWal) test::WriteAll(dir / "prefs.sqlite-wal", std::string("stale log of the damaged file"));
  const auto damagedBytes = test::ReadAll(file);

  test::LogCapture log;
  {
    SqlitePreferenceStore store(file);
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors()[0], HasSubstr("prefs.sqlite"));
    EXPECT_EQ(log.Total(), 1u);

    // Moved next to the new file, not deleted: someone may want to look at it.
    auto aside = SetAsideFiles(dir.Path());
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(test::ReadAll(aside[0]), damagedBytes);
    if (GetParam().withWal) {
      // += on a path appends to the last name without a separator; / would look for -wal inside a
      // folder.
      auto wal = aside[0];
      wal += "-wal";
      EXPECT_TRUE(std::filesystem::exists(wal));
    }

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("key_1"));
    EXPECT_EQ(store.GetInt("level", 3), 3);
    store.SetInt("level", 4);
  }
  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("level", 0), 4);
  // The same capture covers the second opening, so a total of one means the replacement file
  // opened without an error.
  EXPECT_EQ(log.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqliteDamagedFile,
    ::testing::Values(DamageCase{"NotADatabase",
                                 [](const auto& f) { test::WriteAll(f, std::string("this was never a database\n")); },
                                 true},
                      DamageCase{"HeaderThenGarbage",
                                 [](const auto& f) {
                                   // The length 16 takes in the zero byte that ends the header
                                   // text; without it the string would stop at 15 characters.
                                   test::WriteAll(f, std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f'));
                                 },
                                 false},
                      DamageCase{"StampedPages", WriteStoreWithManyPages, false},
                      DamageCase{"ForeignTable", WriteForeignDatabase, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, AnUnusableLocationKeepsEntriesInMemoryForTheRun) {
  test::TempDir dir;
  // A plain file stands where the folder should be, which blocks creating the database even for a
  // user whom permissions do not stop.
  test::WriteAll(dir / "not-a-folder", std::string("x"));
  test::LogCapture log;

  auto store = OpenPreferenceStore(dir / "not-a-folder");
  EXPECT_THAT(log.Errors(), SizeIs(1));
  store->SetInt("level", 7);
  EXPECT_EQ(store->GetInt("level", 0), 7);
  EXPECT_EQ(test::ReadAll(dir / "not-a-folder"), std::vector<std::uint8_t>{'x'});
}

TEST(SqlitePreferenceStore, ClaimsItsOwnFilesOnly) {
  test::TempDir dir;
  SqlitePreferenceStore store(dir / "prefs.sqlite");
  EXPECT_TRUE(store.UsesFile(dir / "prefs.sqlite"));
  EXPECT_TRUE(store.UsesFile(dir / "prefs.sqlite-wal"));
  EXPECT_TRUE(store.UsesFile(dir / "prefs.sqlite-shm"));
  // This path names the same file once sub/.. is resolved, though the test creates no sub folder,
  // so comparing the raw text would not do.
  EXPECT_TRUE(store.UsesFile(dir / "sub" / ".." / "prefs.sqlite"));
  EXPECT_FALSE(store.UsesFile(dir / "storage_save_name.dat"));
  EXPECT_FALSE(store.UsesFile(dir / "other" / "prefs.sqlite"));
}

}  // namespace
