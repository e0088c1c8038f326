/*
 * Drives the static Saves interface, which keeps single values in a preference store and whole
 * records in files. The fixture installs a recording store and temporary folders, and a restart is
 * played by ResetForTests followed by Install over the same store or folder. Record tests write a
 * file, often damage or block it, then check three things together: the error type, the log lines
 * and what is left on disk. They separate two failures: a file with unusable content is moved
 * aside and may be replaced, while a file that cannot be read stays put and blocks saving until
 * the next run.
 */
#include "model/saves/saves.h"
#include "model/saves/custom_color.h"
#include "model/saves/position.h"
#include "model/saves/recording_preference_store.h"
#include "platform/storage/child_process.h"
#include "platform/storage/detail/record_json.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <variant>

#include <sys/stat.h>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// Only ever stored inside a Collection, so unlike the two records below it carries no RECORD_TYPE.
struct Decoration {
  std::string id;
  Position position;
  bool operator==(const Decoration&) const = default;
  SW_RECORD_FIELDS(id, position)
};

// RECORD_TYPE is what a load checks: a file saved under another type name is refused with
// InvalidCastError. The defaulted equality lets a loaded record be compared whole with the saved
// one.
struct Collection {
  static constexpr std::string_view RECORD_TYPE = "Collection";
  int level = 0;
  std::vector<CustomColor> colors;
  std::vector<Decoration> decorations;
  bool operator==(const Collection&) const = default;
  SW_RECORD_FIELDS(level, colors, decorations)
};

// A second record type, there to be saved under a name that is then loaded as a Collection, and
// the other way round.
struct Ownership {
  static constexpr std::string_view RECORD_TYPE = "Ownership";
  std::vector<std::string> owned;
  SW_RECORD_FIELDS(owned)
};

// Builds the same record for the same argument, so tests can call it again for the expected value
// instead of keeping a copy. The file size grows with the argument, which the tests for long and
// short records rely on.
Collection MakeCollection(int spools) {
  Collection c;
  c.level = spools;
  for (int i = 0; i < spools; ++i) {
    // The remainder keeps red between 0 and 0.9: spool 11 gets 0.1 again.
    c.colors.emplace_back(0.1f * static_cast<float>(i % 10), 0.5f, 1.0f);
    c.decorations.push_back({"bow_" + std::to_string(i), Position(1.0f, -2.0f, 0.25f * static_cast<float>(i))});
  }
  return c;
}

// Each test gets its own folders and store. Only the resources folder is created here; a test that
// writes into the data folder without going through Saves first has to create it.
class SavesTest : public ::testing::Test {
 protected:
  SavesTest() {
    paths.SetDataDir(tmp / "data");
    paths.SetResourcesDir(tmp / "res");
    std::filesystem::create_directories(tmp / "res");
    Saves::Install(store, paths);
  }
  // Runs while the members still exist, so Saves lets go of the store and paths before they are
  // destroyed.
  ~SavesTest() override { Saves::ResetForTests(); }

  std::filesystem::path DataFile(const std::string& name) { return tmp / "data" / (name + ".dat"); }

  // Declared first and therefore destroyed last, after the paths and the store.
  test::TempDir tmp;
  Paths paths;
  test::RecordingPreferenceStore store;
};

using Value = std::variant<std::int32_t, std::string, double>;

// One persisted value as the table test sees it. The key and the value are functions, so that
// making a row does not yet touch Saves.
struct TableRow {
  std::string_view literal;  // the name earlier installs have on disk
  std::string_view constant;
  std::function<std::string()> keyOfObject;
  std::function<Value()> value;
  Value defaultValue;
};

template <class P>
TableRow Row(std::string_view literal, std::string_view constant, P& (*get)(), Value def) {
  // Captures the accessor and calls it only when the row is checked. Wrapping the result in Value
  // keeps its type, and variants of different types are unequal even when the numbers match.
  return {literal, constant, [get] { return get().Key(); }, [get] { return Value(get().Value()); }, std::move(def)};
}

// Every persisted scalar but the first-run date, in creation order.
std::vector<TableRow> Table() {
  // The keys are spelled out next to the constants on purpose: renaming a constant's text would
  // orphan the data already stored under it. A default must have the value's own type, hence 0.0
  // for the progress row, since an int 0 would not equal a double 0.
  return {
      Row("current_level_key", Saves::CURRENT_LEVEL_KEY, &Saves::CurrentLevel, 0),
      Row("soft_currency_key", Saves::SOFT_CURRENCY_KEY, &Saves::SoftCurrency, 0),
      Row("REWARDED_SHOW_TRY_KEY", Saves::REWARDED_SHOW_TRY_KEY, &Saves::RewardedShowTryCount, 0),
      Row("REWARDED_SHOW_KEY", Saves::REWARDED_SHOW_KEY, &Saves::RewardedShowCount, 0),
      Row("LAST_RETENTION_DAY_KEY", Saves::LAST_RETENTION_DAY_KEY, &Saves::LastRetantionDay, 0),
      Row("IS_FIRST_RUN_KEY", Saves::IS_FIRST_RUN_KEY, &Saves::IsFirstRun, 1),
      Row("IS_RATE_US_SHOWN_KEY", Saves::IS_RATE_US_SHOWN_KEY, &Saves::IsRateUsShown, 0),
      Row("IS_GDPR_ACCEPTED_KEY", Saves::IS_GDPR_ACCEPTED_KEY, &Saves::IsGDPRAccepted, 0),
      Row("IS_SOUNDS_KEY", Saves::IS_SOUNDS_KEY, &Saves::IsSounds, 1),
      Row("IS_VIBRATION_KEY", Saves::IS_VIBRATION_KEY, &Saves::IsVibration, 1),
      Row("CHEST_KEYS_COUNT_KEY", Saves::CHEST_KEYS_COUNT_KEY, &Saves::ChestKeysCount, 0),
      Row("CHEST_ROOM_NUMBER_KEY", Saves::CHEST_ROOM_NUMBER_KEY, &Saves::ChestRoomNumber, 0),
      Row("CHEST_KEY_LEVEL_TAKEN_KEY", Saves::CHEST_KEY_LEVEL_TAKEN_KEY, &Saves::ChestKeyLevelTaken, -2),
      Row("CURRENT_GIFT_ITEM_ID_KEY", Saves::CURRENT_GIFT_ITEM_ID_KEY, &Saves::CurrentGiftItemId, std::string()),
      Row("CURRENT_GIFT_ITEM_PROGRESS_KEY", Saves::CURRENT_GIFT_ITEM_PROGRESS_KEY, &Saves::CurrentGiftItemProgress,
          0.0),
      Row("CHEST_ROOM_VISIT_KEY", Saves::CHEST_ROOM_VISIT_KEY, &Saves::ChestRoomVisit, std::string()),
      Row("IS_COLOUR_SYMBOLS_KEY", Saves::IS_COLOUR_SYMBOLS_KEY, &Saves::IsColourSymbols, 0),
  };
}

TEST_F(SavesTest, AFreshInstallWritesOnlyTheFirstRunDate) {
  // The literals above pin what earlier installs have on disk; a value added to the table without
  // its literal here fails.
#define SW_COUNT(...) +1
  // The macro expands to one "+1" per persisted value, so the compiler adds them up. The table has
  // 17 rows, and with the first-run date the sum must be 18.
  constexpr int VALUE_COUNT = 0 SW_PERSISTED_VALUES(SW_COUNT);
#undef SW_COUNT
  EXPECT_EQ(Table().size() + 1, VALUE_COUNT);  // and the first-run date
  // Install already ran in the fixture, so the lower bound holds only if the date is taken later.
  // The table has no row for it, so reading the other values has to create it as well.
  const DateTime before = DateTime::Now();
  for (const auto& row : Table()) {
    EXPECT_EQ(row.constant, row.literal);
    EXPECT_EQ(row.keyOfObject(), row.literal);
    EXPECT_EQ(row.value(), row.defaultValue) << row.literal;
  }
  const DateTime after = DateTime::Now();

  // Seventeen defaults were read in the loop and none of them may be written; the single write is
  // the date.
  ASSERT_THAT(store.writes, SizeIs(1));
  EXPECT_EQ(store.Inner().Keys(), std::vector<std::string>{"FIRST_RUN_DATE_KEY"});
  auto stored = PrefsDate::Decode(store.Inner().GetString("FIRST_RUN_DATE_KEY", ""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Kind(), DateTimeKind::Local);
  EXPECT_GE(stored->Ticks(), before.Ticks());
  EXPECT_LE(stored->Ticks(), after.Ticks());
  EXPECT_EQ(Saves::FirstRunDate().Value(), *stored);
  EXPECT_EQ(Saves::FIRST_RUN_DATE_KEY, "FIRST_RUN_DATE_KEY");
}

TEST_F(SavesTest, StoredNumbersOutsideTheirRangeGiveTheDefaultWithOneLine) {
  // Seeds one raw number in the store and names the value that should refuse it. Expected results
  // are doubles because a double holds each 32-bit int exactly, so one field serves both number
  // types.
  struct Case {
    const char* key;
    std::function<void(PreferenceStore&)> store;
    std::function<double()> value;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The numbers go in through the store itself, as if found on disk, not through SetValue. NaN
  // needs its own case because it compares false with both ends of a range, so a test for "below
  // or above" would let it through.
  const Case cases[] = {
      // "LEVEL <n+1>" and the key rule's differences must not overflow.
      {"current_level_key", [](auto& s) { s.SetInt("current_level_key", 2147483647); },
       [] { return Saves::CurrentLevel().Value(); }, 0},
      {"current_level_key", [](auto& s) { s.SetInt("current_level_key", -1); },
       [] { return Saves::CurrentLevel().Value(); }, 0},
      {"CHEST_KEY_LEVEL_TAKEN_KEY", [](auto& s) { s.SetInt("CHEST_KEY_LEVEL_TAKEN_KEY", -2147483648); },
       [] { return Saves::ChestKeyLevelTaken().Value(); }, -2},
      {"CHEST_KEYS_COUNT_KEY", [](auto& s) { s.SetInt("CHEST_KEYS_COUNT_KEY", 7); },
       [] { return Saves::ChestKeysCount().Value(); }, 0},
      {"soft_currency_key", [](auto& s) { s.SetInt("soft_currency_key", -50); },
       [] { return Saves::SoftCurrency().Value(); }, 0},
      {"CURRENT_GIFT_ITEM_PROGRESS_KEY",
       [](auto& s) { s.SetFloat("CURRENT_GIFT_ITEM_PROGRESS_KEY", std::numeric_limits<float>::quiet_NaN()); },
       [] { return Saves::CurrentGiftItemProgress().Value(); }, 0},
      {"CURRENT_GIFT_ITEM_PROGRESS_KEY",
       [inf](auto& s) { s.SetFloat("CURRENT_GIFT_ITEM_PROGRESS_KEY", static_cast<float>(inf)); },
       [] { return Saves::CurrentGiftItemProgress().Value(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Values already created stay in memory, so they are dropped before the store is seeded;
    // otherwise the old value would be read and the bad one not noticed.
    Saves::ResetForTests();
    // Removes the previous case's bad number, which would add a second error line.
    store.DeleteAll();
    c.store(store);
    Saves::Install(store, paths);
    // Starts after Install, so the expected line has to come from the first access to the value.
    test::LogCapture log;
    EXPECT_EQ(c.value(), c.expected);
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors()[0], HasSubstr(c.key));
  }
  // In range, a stored value stands and nothing is said.
  Saves::ResetForTests();
  // Without this the last case's infinity would still be stored and would be logged below.
  store.DeleteAll();
  store.SetInt("current_level_key", 41);
  Saves::Install(store, paths);
  test::LogCapture log;
  EXPECT_EQ(Saves::CurrentLevel().Value(), 41);
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SavesTest, ARestartKeepsValuesAndTheFirstRunDate) {
  Saves::CurrentLevel().SetValue(9);
  Saves::CurrentGiftItemId().SetValue("thread_gold");
  const DateTime firstRun = Saves::FirstRunDate().Value();

  // Only the in-memory values go; the recording store lives on and plays the part of the disk.
  Saves::ResetForTests();
  Saves::Install(store, paths);
  // Leaves only the writes made while values are read back, so a first-run date written again
  // would show up.
  store.writes.clear();
  EXPECT_EQ(Saves::CurrentLevel().Value(), 9);
  EXPECT_EQ(Saves::CurrentGiftItemId().Value(), "thread_gold");
  EXPECT_EQ(Saves::FirstRunDate().Value(), firstRun);
  EXPECT_THAT(store.writes, IsEmpty());
}

TEST_F(SavesTest, GiftProgressSurvivesARestartOnlyToSinglePrecision) {
  // Through the real store, closed and opened again as on a restart.
  auto prefs = OpenPreferenceStore(tmp / "data");
  // Takes the place of the fixture's store, which is possible here because no value has been read
  // yet.
  Saves::Install(*prefs, paths);
  Saves::CurrentGiftItemProgress().SetValue(0.1);
  EXPECT_EQ(Saves::CurrentGiftItemProgress().Value(), 0.1);

  // Saves must let go of the store before it is closed.
  Saves::ResetForTests();
  // Closed before the next line opens it again; a plain assignment would open the second store
  // while the first still had the folder.
  prefs.reset();
  prefs = OpenPreferenceStore(tmp / "data");
  Saves::Install(*prefs, paths);
  // The exact decimal expansion of 0.1f, so the comparison holds to the last bit.
  EXPECT_EQ(Saves::CurrentGiftItemProgress().Value(), 0.100000001490116119384765625);
  EXPECT_NE(Saves::CurrentGiftItemProgress().Value(), 0.1);
  // The store is local and is destroyed before the fixture's destructor runs, so the reset cannot
  // wait for it.
  Saves::ResetForTests();
}

TEST_F(SavesTest, ARecordReadsBackAndBothStepsAreLogged) {
  const Collection saved = MakeCollection(3);
  test::LogCapture log;
  // The last argument picks the place: false writes a .dat file in the data folder, true a .bytes
  // file in the resources folder.
  Saves::Save("storage_save_name", saved, false);
  auto loaded = Saves::Load<Collection>("storage_save_name");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, saved);
  const std::string path = DataFile("storage_save_name").string();
  EXPECT_THAT(log.Infos(), ElementsAre("Save: " + path, "Load: " + path));
}

TEST_F(SavesTest, LoadingAMissingFileGivesNoneAndStillLogs) {
  test::LogCapture log;
  // A missing file is the normal state of a new install, so it gives an empty result and no error
  // line; the caller decides what to start with.
  EXPECT_EQ(Saves::Load<Collection>("shop_items_storage"), std::nullopt);
  EXPECT_THAT(log.Infos(), ElementsAre("Load: " + DataFile("shop_items_storage").string()));
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SavesTest, AFileOfTheWrongRecordTypeOrDamagedIsAnError) {
  Saves::Save("shop_items_storage", Ownership{{"brush_1"}});
  EXPECT_THROW(Saves::Load<Collection>("shop_items_storage"), InvalidCastError);

  // Saved again because the failed load above has moved the first file aside.
  Saves::Save("shop_items_storage", Ownership{{"brush_1"}});
  auto bytes = test::ReadAll(DataFile("shop_items_storage"));
  // The check takes the last 12 bytes, so this also removes 3 bytes of the record. Cutting exactly
  // 12 would leave a valid file of the older form, which loads.
  bytes.resize(bytes.size() - 15);  // into the record, past its check
  test::WriteAll(DataFile("shop_items_storage"), bytes);
  // The handlers tell the two errors apart, which matters to a caller: one means a sound record of
  // another type, the other means broken bytes.
  try {
    Saves::Load<Ownership>("shop_items_storage");
    FAIL() << "no error";
  } catch (const InvalidCastError&) {
    FAIL() << "damage is not a cast";
  } catch (const DamagedRecordError&) {
  }
}

// Files named "<name>.dat.damaged-..." in the data folder.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir, const std::string& name) {
  // Matches by prefix because the rest of the name varies. It looks only at the top level, and the
  // folder must exist or the iterator throws.
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(name + ".dat.damaged-", 0) == 0) found.push_back(e.path());
  return found;
}

// Whatever a load gives up on is moved aside with its bytes intact before the error leaves, so
// the fresh record that the caller saves next destroys nothing.
TEST_F(SavesTest, AnUnusableSaveFileIsMovedAsideWithOneLineBeforeAFreshOneReplacesIt) {
  // isCast says which of the two errors the bytes must lead to; the handling of the file is the
  // same for both.
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    bool isCast;
  };
  const Case cases[] = {
      {"a record of another type", [] { return RecordSerializer::Serialize(Ownership{{"brush_1"}}); }, true},
      {"cut short",
       [] {
         auto b = RecordSerializer::Serialize(MakeCollection(5));
         b.resize(b.size() / 2);
         return b;
       },
       false},
      {"empty", [] { return std::vector<std::uint8_t>{}; }, false},
      {"nested beyond the limits",
       [] {
         std::vector<std::uint8_t> b(100'000, 0x81);
         b.push_back(0x00);
         return b;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case, so the single file found aside can only come from this case.
    test::TempDir fresh;
    // Changes the Paths object already given to Install; the load below relies on Saves using the
    // new folder without another Install.
    paths.SetDataDir(fresh / "data");
    std::filesystem::create_directories(fresh / "data");
    const auto file = fresh / "data" / "storage_save_name.dat";
    const auto damaged = c.bytes();
    test::WriteAll(file, damaged);

    test::LogCapture log;
    try {
      Saves::Load<Collection>("storage_save_name");
      ADD_FAILURE() << "no error";
    } catch (const InvalidCastError&) {
      EXPECT_TRUE(c.isCast);
    } catch (const DamagedRecordError&) {
      EXPECT_FALSE(c.isCast);
    }
    // Stops the test here if the count is wrong, since the next line indexes the first entry.
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(file.string()));
    const auto aside = AsideFiles(fresh / "data", "storage_save_name");
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(test::ReadAll(aside[0]), damaged);
    // The line has to name both the original file and where it went, so that it can be found
    // again.
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(aside[0].string()));

    // Moving the file aside has freed its name, so saving works at once, without a restart.
    Saves::Save("storage_save_name", MakeCollection(1));
    EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(1));
    EXPECT_EQ(test::ReadAll(aside[0]), damaged);
  }
}

// The damage table for save files: whatever the damage, the load gives back the record that was
// saved, or gives up on it with one line and the damaged bytes kept aside.
TEST_F(SavesTest, ADamagedSaveFileNeverLoadsAsSomethingElse) {
  const Collection saved = MakeCollection(12);
  // Serialized once; each damage function takes its own copy, so cases do not build on each other.
  const auto pristine = RecordSerializer::Serialize(saved);
  std::vector<std::pair<std::string, std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)>>> damages = {
      {"overwritten",
       [](auto b) {
         std::mt19937 r(1);
         for (auto& x : b) x = static_cast<std::uint8_t>(r());
         return b;
       }},
      {"cut to 0", [](auto) { return std::vector<std::uint8_t>{}; }},
      {"cut to 1",
       [](auto b) {
         b.resize(1);
         return b;
       }},
      {"cut in half",
       [](auto b) {
         b.resize(b.size() / 2);
         return b;
       }},
      {"zero-filled",
       [](auto b) {
         std::fill(b.begin(), b.end(), 0);
         return b;
       }},
  };
  // Adds 32 cases to the 5 above. The seeds are fixed and the generator's sequence is set by the
  // standard, so a failing case can be repeated by its name.
  for (unsigned seed = 1; seed <= 16; ++seed) {
    damages.emplace_back("flipped bits " + std::to_string(seed), [seed](auto b) {
      std::mt19937 r(seed);
      // Odd seeds flip one bit and even seeds eight. A position may come up twice, which turns
      // that bit back.
      for (unsigned i = 0; i < (seed % 2 ? 1u : 8u); ++i) b[r() % b.size()] ^= std::uint8_t(1u << (r() % 8));
      return b;
    });
    damages.emplace_back("burst " + std::to_string(seed), [seed](auto b) {
      // The offset gives bursts other random sequences than the bit flips with the same seed.
      std::mt19937 r(seed + 50);
      const std::size_t at = r() % b.size();
      // Overwrites at most 24 bytes in a row, fewer when the start lies near the end of the file.
      for (std::size_t i = at; i < b.size() && i < at + 24; ++i) b[i] = static_cast<std::uint8_t>(r());
      return b;
    });
  }
  // Both outcomes are allowed, so the counts are only printed and not checked.
  int intact = 0, setAside = 0;
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    test::TempDir fresh;
    paths.SetDataDir(fresh / "data");
    std::filesystem::create_directories(fresh / "data");
    const auto damaged = damage(pristine);
    test::WriteAll(fresh / "data" / "storage_save_name.dat", damaged);
    test::LogCapture log;
    try {
      const auto loaded = Saves::Load<Collection>("storage_save_name");
      // The file exists, so an empty result would be a silent loss of the record and counts as a
      // failure.
      ASSERT_TRUE(loaded);
      EXPECT_EQ(*loaded, saved) << "loaded as something else";
      EXPECT_THAT(log.Errors(), IsEmpty());
      ++intact;
    } catch (const RecordError& e) {
      ++setAside;
      // A refusal alone is not enough: it also needs its log line and the damaged bytes kept
      // aside.
      EXPECT_THAT(log.Errors(), SizeIs(1));
      const auto aside = AsideFiles(fresh / "data", "storage_save_name");
      ASSERT_THAT(aside, SizeIs(1)) << e.what();
      EXPECT_EQ(test::ReadAll(aside[0]), damaged);
    }
  }
  std::cout << "[ damage  ] " << intact << " save files read back intact, " << setAside << " set aside with a line\n";
}

// Files written before records carried their check still load, and a stale tail after a record
// is still ignored.
TEST_F(SavesTest, ASaveFileFromBeforeTheCheckStillLoads) {
  const Collection saved = MakeCollection(3);
  auto bytes = RecordSerializer::Serialize(saved);
  bytes.resize(bytes.size() - 12);  // the record alone, as the older writer left it
  // Nothing has been saved in this test, so the data folder may not exist yet.
  std::filesystem::create_directories(tmp / "data");
  test::WriteAll(DataFile("storage_save_name"), bytes);
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), saved);
  auto tail = RecordSerializer::Serialize(MakeCollection(40));
  // Imitates a short record written over a longer one without cutting the file. The tail still
  // ends in the longer record's check, which does not belong to the record in front, and the load
  // must not take that for damage.
  bytes.insert(bytes.end(), tail.begin() + static_cast<std::ptrdiff_t>(bytes.size()), tail.end());
  test::WriteAll(DataFile("storage_save_name"), bytes);
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), saved);
}

// A file that cannot be read is not damaged: it stays, nothing is saved over it this run, and the
// next run, with the cause gone, reads it.
TEST_F(SavesTest, ASaveFileThatCannotBeReadIsLeftAloneAndNotReplacedThisRun) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Makes the file unreadable; returns how to undo that, as the player or the system would.
    std::function<std::function<void()>(const fs::path& file)> block;
  };
  const Case cases[] = {
      {"a pipe in its place",
       [](const fs::path& file) {
         // The good file is kept under another name so that undo can bring it back. Opening a pipe
         // for reading waits until something writes to it, so a load that simply opened this path
         // would hang.
         fs::rename(file, file.string() + ".real");
         EXPECT_EQ(mkfifo(file.c_str(), 0644), 0);
         return [file] {
           fs::remove(file);
           fs::rename(file.string() + ".real", file);
         };
       }},
      {"a folder in its place",
       [](const fs::path& file) {
         fs::rename(file, file.string() + ".real");
         fs::create_directory(file);
         return [file] {
           fs::remove(file);
           fs::rename(file.string() + ".real", file);
         };
       }},
      {"a link out of the data folder",
       [](const fs::path& file) {
         // Two levels up from the file is the temporary folder itself: outside the data folder,
         // yet still cleaned up with it. The link leads to a good record, so it is refused for
         // where it points and not for what it holds.
         const fs::path outside = file.parent_path().parent_path() / "elsewhere.dat";
         fs::rename(file, outside);
         fs::create_symlink(outside, file);
         return [file, outside] {
           // Removes the link and not the file it points to, which the next line then moves back.
           fs::remove(file);
           fs::rename(outside, file);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir fresh;
    paths.SetDataDir(fresh / "data");
    fs::create_directories(fresh / "data");
    const auto file = fresh / "data" / "storage_save_name.dat";
    Saves::Save("storage_save_name", MakeCollection(3));
    const auto undo = c.block(file);

    test::LogCapture log;
    // The handler for damage comes first, because the one for RecordError would catch that error
    // too.
    try {
      Saves::Load<Collection>("storage_save_name");
      ADD_FAILURE() << "no error";
    } catch (const DamagedRecordError& e) {
      ADD_FAILURE() << "reported as damage: " << e.what();
    } catch (const RecordError&) {
    }
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(file.string()));
    // The failed load is remembered: saving now would replace a good record that was merely out of
    // reach.
    EXPECT_THROW(Saves::Save("storage_save_name", MakeCollection(0)), RecordError);
    EXPECT_THAT(AsideFiles(fresh / "data", "storage_save_name"), IsEmpty());

    // The cause goes first, then a new run starts; the reset also clears the remembered refusal.
    undo();
    Saves::ResetForTests();
    Saves::Install(store, paths);
    EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(3));
  }
}

TEST_F(SavesTest, ASaveFileOfAnotherUserIsLeftAloneAndNotReplaced) {
  namespace fs = std::filesystem;
  paths.SetDataDir(tmp / "data");
  Saves::Save("storage_save_name", MakeCollection(3));
  const auto file = DataFile("storage_save_name");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // Only root can become another user. For anyone else, taking away all permissions makes the file
  // unreadable even to its owner.
  if (geteuid() != 0) fs::permissions(file, fs::perms::none);

  // The function reports by number, since expectations made in another process would not reach
  // this one: 1 it loaded, 2 it was taken for damage, 3 not exactly one error line, 4 it was saved
  // over, 5 it was moved aside, 0 all as it should be.
  const int result = test::RunAsOtherUser(
      [&] {
        Saves::ResetForTests();
        Saves::Install(store, paths);
        test::LogCapture log;
        try {
          Saves::Load<Collection>("storage_save_name");
          return 1;
        } catch (const DamagedRecordError&) {
          return 2;
        } catch (const RecordError&) {
        }
        if (log.Errors().size() != 1) return 3;
        try {
          Saves::Save("storage_save_name", MakeCollection(0));
          return 4;
        } catch (const RecordError&) {
        }
        return AsideFiles(tmp / "data", "storage_save_name").empty() ? 0 : 5;
      },
      {tmp.Path(), tmp / "data"});
  EXPECT_EQ(result, 0);
  // Gives the file back to this process, which then shows that the record came through unchanged.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(3));
}

TEST_F(SavesTest, AShortRecordSavedOverALongOneLoadsAsTheShortOne) {
  Saves::Save("storage_save_name", MakeCollection(200));
  // Writing in place would keep this length and leave the long record's tail behind the short one.
  const auto longSize = std::filesystem::file_size(DataFile("storage_save_name"));
  Saves::Save("storage_save_name", MakeCollection(1));
  EXPECT_LT(std::filesystem::file_size(DataFile("storage_save_name")), longSize) << "replaced, not overwritten";
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(1));
}

TEST_F(SavesTest, AnInterruptedSaveLeavesTheOldRecord) {
  Saves::Save("storage_save_name", MakeCollection(2));
  // What a crash between writing and renaming leaves behind: part of the next record.
  auto partial = RecordSerializer::Serialize(MakeCollection(50));
  partial.resize(partial.size() / 2);
  // Half of a much larger record: loading it by mistake would fail, and a save that appended to it
  // would produce a broken file. The next save has to start it afresh.
  test::WriteAll(tmp / "data" / "storage_save_name.dat.tmp", partial);

  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(2));
  Saves::Save("storage_save_name", MakeCollection(5));
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), MakeCollection(5));
}

TEST_F(SavesTest, BuiltInRecordsComeFromTheResourcesFolderWithoutLogging) {
  test::LogCapture log;
  // Unlike Load, this logs nothing, whether the file is there or not.
  EXPECT_EQ(Saves::LoadFromResources<Collection>("targets_storage"), std::nullopt);
  EXPECT_EQ(log.Total(), 0u);

  // The authoring tool's path: written as "<name>.bytes" into the resources folder.
  Saves::Save("targets_storage", MakeCollection(4), true);
  EXPECT_THAT(log.Infos(), ElementsAre("Save: " + (tmp / "res" / "targets_storage.bytes").string()));
  EXPECT_EQ(Saves::LoadFromResources<Collection>("targets_storage"), MakeCollection(4));
  EXPECT_THROW(Saves::LoadFromResources<Ownership>("targets_storage"), InvalidCastError);
  // The flag replaces the destination; it does not add a second copy in the data folder.
  EXPECT_FALSE(std::filesystem::exists(DataFile("targets_storage")));
}

TEST_F(SavesTest, NamesThatLeaveTheFolderAreRefused) {
  EXPECT_THROW(Saves::Save("../escaped", MakeCollection(1)), RecordError);
  EXPECT_THROW(Saves::Save("../escaped", MakeCollection(1), true), RecordError);
  EXPECT_THROW(Saves::Load<Collection>("/tmp/escaped"), RecordError);
  // Both folders sit directly under the temporary one, so "../escaped" would have landed at these
  // two paths.
  EXPECT_FALSE(std::filesystem::exists(tmp / "escaped.dat"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "escaped.bytes"));
}

TEST_F(SavesTest, DeleteAllClearsTheStoreAndTheFilesButNotSubfoldersOrTheStoreItself) {
  // The real store keeps its file in the same folder as the saves, so the sweep over the files has
  // to treat that one differently.
  auto prefs = OpenPreferenceStore(tmp / "data");
  Saves::Install(*prefs, paths);
  Saves::SoftCurrency().SetValue(250);
  Saves::Save("storage_save_name", MakeCollection(2));
  Saves::Save("shop_items_storage", Ownership{{"spool_2"}});
  // Not a save file, to show that other plain files at the top level go too.
  test::WriteAll(tmp / "data" / "notes.txt", std::string("x"));
  std::filesystem::create_directories(tmp / "data" / "sub");
  test::WriteAll(tmp / "data" / "sub" / "kept.dat", std::string("y"));

  Saves::DeleteAll();

  EXPECT_FALSE(prefs->HasKey(Saves::SOFT_CURRENCY_KEY));
  EXPECT_FALSE(prefs->HasKey(Saves::FIRST_RUN_DATE_KEY));
  EXPECT_EQ(Saves::Load<Collection>("storage_save_name"), std::nullopt);
  EXPECT_EQ(Saves::Load<Ownership>("shop_items_storage"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(tmp / "data" / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "data" / "sub" / "kept.dat"));

  // The store's file was emptied, not pulled from under it: it keeps working and persisting.
  prefs->SetInt("after", 1);
  Saves::ResetForTests();
  prefs.reset();
  // Only a store opened anew shows that the value reached the disk and not just the old object's
  // memory.
  EXPECT_EQ(OpenPreferenceStore(tmp / "data")->GetInt("after", 0), 1);
}

// Wraps one value in a named record so that its stored form can be looked up under "value".
template <class T>
struct Holder {
  static constexpr const char* RECORD_TYPE = "Holder";
  T value;
  SW_RECORD_FIELDS(value)
};

// An alpha of 0.3 goes in and 1.0 comes out, because only red, green and blue are kept.
TEST(SavedRecordFields, ColorsDropAlphaAndPositionsKeepTheirAxes) {
  const CustomColor c(Color(0.2f, 0.4f, 0.6f, 0.3f));
  EXPECT_EQ(c.ToColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(Position(Vector3(1.5f, -2.0f, 3.25f)).ToVector3(), Vector3(1.5f, -2.0f, 3.25f));
  // The field names are part of the file format, shared with the built-in targets file.
  auto stored = [](const auto& record) {
    return detail::DeserializeJson(RecordSerializer::Serialize(Holder<std::decay_t<decltype(record)>>{record}),
                                   "Holder")["value"];
  };
  // Compares the whole object, so a renamed or extra field fails too. The expected numbers are
  // float literals because the stored ones are floats: 0.2f widened to double is not 0.2.
  EXPECT_EQ(stored(c), (nlohmann::json{{"r", 0.2f}, {"g", 0.4f}, {"b", 0.6f}}));
  EXPECT_EQ(stored(Position(1, 2, 3)), (nlohmann::json{{"x", 1.0f}, {"y", 2.0f}, {"z", 3.0f}}));
}

}  // namespace
