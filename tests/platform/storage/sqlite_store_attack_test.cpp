// The preference store against a hostile environment: every way its files can be damaged, and
// every way they can be healthy but out of reach. The rule under test: progress is never lost
// silently. A healthy file is never set aside; whatever the store resets for damage it says in a
// line and keeps the bytes of.
#include "platform/backends/sqlite/sqlite_preference_store.h"
#include "platform/storage/child_process.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <variant>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace sw;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, float, std::string>;
using Values = std::map<std::string, Value>;

// A store like the game's: counters, a float, texts. Each generation changes every value.
Values Generation(int g) {
  Values v;
  const char* counters[] = {"current_level_key",        "soft_currency_key",      "REWARDED_SHOW_TRY_KEY",
                            "REWARDED_SHOW_KEY",        "LAST_RETENTION_DAY_KEY", "IS_FIRST_RUN_KEY",
                            "IS_RATE_US_SHOWN_KEY",     "IS_GDPR_ACCEPTED_KEY",   "IS_SOUNDS_KEY",
                            "IS_VIBRATION_KEY",         "CHEST_KEYS_COUNT_KEY",   "CHEST_ROOM_NUMBER_KEY",
                            "CHEST_KEY_LEVEL_TAKEN_KEY"};
  int i = 0;
  for (const char* key : counters) v[key] = std::int32_t{g * 1000 + 37 * i++};
  v["CURRENT_GIFT_ITEM_PROGRESS_KEY"] = 0.125f * static_cast<float>(g);
  v["CURRENT_GIFT_ITEM_ID_KEY"] = "thread_gold_" + std::to_string(g);
  v["FIRST_RUN_DATE_KEY"] = std::string("5249165430000000000");
  return v;
}

void Write(PreferenceStore& store, const Values& values) {
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  }
}

// What the store answers for each expected key; a key it does not hold answers a value no
// generation writes.
Values Read(const PreferenceStore& store, const Values& expected) {
  Values got;
  for (const auto& [key, value] : expected) {
    if (std::holds_alternative<std::int32_t>(value)) got[key] = store.GetInt(key, -1);
    if (std::holds_alternative<float>(value)) got[key] = store.GetFloat(key, -1.0f);
    if (std::holds_alternative<std::string>(value)) got[key] = store.GetString(key, "<none>");
  }
  return got;
}

fs::path StoreFile(const fs::path& dir) { return dir / "prefs.sqlite"; }

// A first run that ended normally: only the database file is left.
void MakeClosedStore(const fs::path& dir) {
  SqlitePreferenceStore store(StoreFile(dir));
  Write(store, Generation(1));
}

// Then a second run that was killed: its sets are only in the write-ahead log, with the index.
void MakeCrashedStore(const fs::path& dir) {
  MakeClosedStore(dir);
  ASSERT_EQ(test::RunInChild([&] {
              auto* store = new SqlitePreferenceStore(StoreFile(dir));
              Write(*store, Generation(2));
              _exit(0);  // no close, no checkpoint
              return 1;
            }),
            0);
  ASSERT_TRUE(fs::exists(dir / "prefs.sqlite-wal"));
  ASSERT_GT(fs::file_size(dir / "prefs.sqlite-wal"), 0u);
}

std::map<std::string, std::vector<std::uint8_t>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && !e.is_symlink()) files[e.path().filename().string()] = test::ReadAll(e.path());
  return files;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
  return found;
}

// ---------------------------------------------------------------------------------------------
// Healthy files out of reach: left exactly as they are, the run goes on in memory with one line
// naming the cause, and the next start with the cause gone finds everything.

struct OutOfReach {
  const char* name;
  // Puts the cause in place in dir (holding a closed healthy store); returns how to undo it.
  std::function<std::function<void()>(const fs::path& dir)> cause;
  bool asOtherUser = false;
  bool fullDisk = false;
};

void PrintTo(const OutOfReach& c, std::ostream* os) { *os << c.name; }

class HealthyStoreOutOfReach : public ::testing::TestWithParam<OutOfReach> {};

// Exit codes of the child that meets the cause.
enum Verdict { FINE = 0, NOT_ONE_LINE = 10, LINE_WITHOUT_FILE, CALLED_DAMAGE, PERSISTENT, MEMORY_BROKEN };

TEST_P(HealthyStoreOutOfReach, IsLeftAsItIsAndTheRunGoesOnInMemory) {
  test::TempDir dir;
  MakeClosedStore(dir.Path());
  const auto undo = GetParam().cause(dir.Path());
  const auto before = Snapshot(dir.Path());

  const int verdict = test::RunInChild(
      [&] {
        if (GetParam().fullDisk) {
          // Every write that would grow a file fails, as on a full disk.
          std::signal(SIGXFSZ, SIG_IGN);
          rlimit none{0, 0};
          if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 98;
        }
        test::LogCapture log;
        SqlitePreferenceStore store(StoreFile(dir.Path()));
        if (log.Errors().size() != 1 || log.Total() != 1) return int{NOT_ONE_LINE};
        const std::string line = log.Errors()[0];
        if (line.find("prefs.sqlite") == std::string::npos) return int{LINE_WITHOUT_FILE};
        if (line.find("damaged") != std::string::npos || line.find("unreadable") != std::string::npos)
          return int{CALLED_DAMAGE};
        if (store.IsPersistent()) return int{PERSISTENT};
        store.SetInt("level", 5);
        if (store.GetInt("level", 0) != 5) return int{MEMORY_BROKEN};
        return int{FINE};
      },
      {.asOtherUser = GetParam().asOtherUser, .timeout = std::chrono::seconds(20)});
  EXPECT_EQ(verdict, FINE) << "-1: it hung or crashed; see Verdict for the rest";
  EXPECT_EQ(Snapshot(dir.Path()), before) << "every file stays as it was";
  EXPECT_THAT(AsideFiles(dir.Path()), SizeIs(0));

  undo();
  test::LogCapture log;
  SqlitePreferenceStore store(StoreFile(dir.Path()));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(Read(store, Generation(1)), Generation(1));
  EXPECT_EQ(log.Total(), 0u);
}

std::function<void()> Nothing() {
  return [] {};
}

// Moves the store's file away and puts something else under its name.
std::function<void()> Replace(const fs::path& dir, const std::function<void(const fs::path&)>& put,
                              const char* suffix = "") {
  const fs::path name = dir / (std::string("prefs.sqlite") + suffix);
  const fs::path away = dir.parent_path() / (dir.filename().string() + "-kept");
  fs::create_directories(away);
  if (fs::exists(name)) fs::rename(name, away / name.filename());
  put(name);
  return [name, away] {
    fs::remove_all(name);
    if (fs::exists(away / name.filename())) fs::rename(away / name.filename(), name);
    fs::remove_all(away);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Causes, HealthyStoreOutOfReach,
    ::testing::Values(
        OutOfReach{"FullDisk", [](const fs::path&) { return Nothing(); }, false, true},
        OutOfReach{"AnotherUsersFile",
                   [](const fs::path& dir) {
                     // Readable by nobody else, in a folder anyone may write: it could be renamed.
                     fs::permissions(StoreFile(dir), fs::perms::owner_read | fs::perms::owner_write);
                     fs::permissions(dir, fs::perms::all);
                     if (geteuid() != 0) fs::permissions(StoreFile(dir), fs::perms::none);
                     return std::function<void()>(
                         [dir] { fs::permissions(StoreFile(dir), fs::perms::owner_read | fs::perms::owner_write); });
                   },
                   true},
        OutOfReach{"AReadOnlyFolder",
                   [](const fs::path& dir) {
                     // The file is the player's own, the folder is not: no log can be created.
                     if (geteuid() == 0) {
                       EXPECT_EQ(chown(StoreFile(dir).c_str(), test::NOBODY, test::NOBODY), 0);
                     }
                     fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
                     if (geteuid() != 0) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                     return std::function<void()>([dir] { fs::permissions(dir, fs::perms::owner_all); });
                   },
                   true},
        OutOfReach{"APipeNamedLikeTheStore",
                   [](const fs::path& dir) {
                     return Replace(dir, [](const fs::path& p) { EXPECT_EQ(mkfifo(p.c_str(), 0644), 0); });
                   }},
        OutOfReach{"APipeNamedLikeItsLog",
                   [](const fs::path& dir) {
                     return Replace(
                         dir, [](const fs::path& p) { EXPECT_EQ(mkfifo(p.c_str(), 0644), 0); }, "-wal");
                   }},
        OutOfReach{
            "AFolderNamedLikeTheStore",
            [](const fs::path& dir) { return Replace(dir, [](const fs::path& p) { fs::create_directory(p); }); }},
        OutOfReach{"ALinkOutOfTheFolder",
                   [](const fs::path& dir) {
                     // A healthy store elsewhere: it must not be read, written or moved.
                     const fs::path elsewhere = dir.parent_path() / (dir.filename().string() + "-elsewhere");
                     fs::create_directories(elsewhere);
                     MakeClosedStore(elsewhere);
                     const auto theirs = test::ReadAll(StoreFile(elsewhere));
                     auto undo = Replace(dir, [&](const fs::path& p) { fs::create_symlink(StoreFile(elsewhere), p); });
                     return std::function<void()>([=] {
                       EXPECT_EQ(test::ReadAll(StoreFile(elsewhere)), theirs);
                       fs::remove_all(elsewhere);
                       undo();
                     });
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A rollback journal beside the store is no damage either: the read-write open rolls a real one
// back and ignores junk, and the store carries on with what was committed.
TEST(SqliteStoreJournal, AJournalBesideTheStoreIsRolledBackNotTakenForDamage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> leave;
  };
  const Case cases[] = {
      {"left by a crash part way through a transaction",
       [](const fs::path& dir) {
         ASSERT_EQ(test::RunInChild([&] {
                     sqlite3* db = nullptr;
                     if (sqlite3_open(StoreFile(dir).c_str(), &db) != SQLITE_OK) return 1;
                     // A tiny cache makes the transaction spill into the file before it commits.
                     sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;", nullptr, nullptr,
                                  nullptr);
                     for (int i = 0; i < 300; ++i) {
                       const std::string sql = "INSERT INTO prefs VALUES ('junk" + std::to_string(i) + "', 2, '" +
                                               std::string(300, 'x') + "', 0)";
                       sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
                     }
                     sqlite3_exec(db, "UPDATE prefs SET value = 0 WHERE type = 0", nullptr, nullptr, nullptr);
                     _exit(0);  // the journal is hot: the file holds half a transaction
                     return 1;
                   }),
                   0);
         ASSERT_TRUE(fs::exists(dir / "prefs.sqlite-journal"));
       }},
      {"stray junk",
       [](const fs::path& dir) {
         std::mt19937 random(7);
         std::vector<std::uint8_t> junk(3000);
         for (auto& b : junk) b = static_cast<std::uint8_t>(random());
         test::WriteAll(dir / "prefs.sqlite-journal", junk);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    MakeClosedStore(dir.Path());
    c.leave(dir.Path());

    test::LogCapture log;
    {
      SqlitePreferenceStore store(StoreFile(dir.Path()));
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(Read(store, Generation(1)), Generation(1));
      EXPECT_FALSE(store.HasKey("junk1"));
      EXPECT_EQ(log.Total(), 0u) << (log.Total() ? log.Errors()[0] : "");
      EXPECT_THAT(AsideFiles(dir.Path()), SizeIs(0));
      store.SetInt("after", 1);
    }
    SqlitePreferenceStore reopened(StoreFile(dir.Path()));
    EXPECT_EQ(reopened.GetInt("after", 0), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// A damaged log: recovery keeps the frames before the damage and drops the rest without a word,
// so the store keeps a copy and says so. A write cut short by a kill is not damage.

std::vector<std::uint8_t> FlipBit(std::vector<std::uint8_t> bytes, std::size_t at) {
  bytes[at] ^= 0x10;
  return bytes;
}

TEST(SqliteStoreLog, ALogThatWouldDropCommittedSetsIsCopiedAsideWithOneLine) {
  constexpr std::size_t HEADER = 32, FRAME = 24 + 4096;
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"a flipped bit in the last committed frame", [](const auto& w) { return FlipBit(w, w.size() - 100); }},
      {"a flipped bit in the first frame", [](const auto& w) { return FlipBit(w, HEADER + 24 + 500); }},
      {"a flipped bit in the header", [](const auto& w) { return FlipBit(w, 9); }},
      {"a flipped bit in a frame's salt", [](const auto& w) { return FlipBit(w, HEADER + 8); }},
      {"cut to nothing", [](const auto&) { return std::vector<std::uint8_t>{}; }},
      {"cut to one byte", [](const auto& w) { return std::vector<std::uint8_t>(w.begin(), w.begin() + 1); }},
      {"cut in half", [](const auto& w) { return std::vector<std::uint8_t>(w.begin(), w.begin() + w.size() / 2); }},
      {"cut at a frame boundary",
       [](const auto& w) { return std::vector<std::uint8_t>(w.begin(), w.begin() + HEADER + FRAME); }},
      {"zeroed", [](const auto& w) { return std::vector<std::uint8_t>(w.size(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    MakeCrashedStore(dir.Path());
    const auto wal = dir / "prefs.sqlite-wal";
    const auto damaged = c.damage(test::ReadAll(wal));
    test::WriteAll(wal, damaged);

    test::LogCapture log;
    SqlitePreferenceStore store(StoreFile(dir.Path()));
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors()[0], HasSubstr("prefs.sqlite-wal"));
    bool kept = false;
    for (const auto& aside : AsideFiles(dir.Path()))
      if (aside.filename().string().rfind("prefs.sqlite-wal.damaged-", 0) == 0 && test::ReadAll(aside) == damaged)
        kept = true;
    EXPECT_TRUE(kept || damaged.empty()) << "the damaged log's bytes are kept";
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.damaged-")) << "the database itself is healthy";
  }
}

TEST(SqliteStoreLog, AWriteCutShortByAKillIsNotDamage) {
  test::TempDir dir;
  MakeCrashedStore(dir.Path());
  // What a kill between a frame's header and its page leaves: the next frame's header, salted
  // like the rest, over whatever the log held there before. Its set never committed.
  const auto wal = dir / "prefs.sqlite-wal";
  auto bytes = test::ReadAll(wal);
  constexpr std::size_t FRAME = 24 + 4096;
  std::vector<std::uint8_t> torn(bytes.end() - FRAME, bytes.end());
  torn[3] ^= 0x01;                                               // another page number
  std::fill(torn.begin() + 24, torn.end(), std::uint8_t{0x5A});  // a page it never got
  bytes.insert(bytes.end(), torn.begin(), torn.end());
  test::WriteAll(wal, bytes);
  // And one that ended right after the header, at the end of the file.
  auto headerOnly = bytes;
  headerOnly.resize(bytes.size() - 4096);

  // And one whose page write stopped at a page boundary of the file.
  auto pageCut = bytes;
  pageCut.resize(bytes.size() - FRAME + 24 + (4096 - (bytes.size() - FRAME + 24) % 4096));

  for (const auto& [log, withIndex] : {std::pair{bytes, true}, std::pair{headerOnly, true}, std::pair{pageCut, true},
                                       std::pair{bytes, false}, std::pair{pageCut, false}}) {
    // Without the index (before a new round's first commit reaches it) a cut-short last frame is
    // still no damage.
    test::TempDir copy;
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::copy(e.path(), copy / e.path().filename());
    test::WriteAll(copy / "prefs.sqlite-wal", log);
    if (!withIndex) fs::remove(copy / "prefs.sqlite-shm");
    test::LogCapture lines;
    SqlitePreferenceStore store(StoreFile(copy.Path()));
    EXPECT_EQ(Read(store, Generation(2)), Generation(2));
    EXPECT_EQ(lines.Total(), 0u) << (lines.Total() ? lines.Errors()[0] : "");
    EXPECT_THAT(AsideFiles(copy.Path()), SizeIs(0));
  }
}

// ---------------------------------------------------------------------------------------------
// The damage table: every data file, every kind of damage. Whatever the store then answers
// differently from what was committed, it has said so and kept the damaged bytes aside.

struct Damage {
  std::string name;
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> apply;
};

std::vector<Damage> Damages() {
  std::vector<Damage> d;
  d.push_back({"overwritten", [](auto b) {
                 std::mt19937 r(1);
                 for (auto& x : b) x = static_cast<std::uint8_t>(r());
                 return b;
               }});
  d.push_back({"cut to 0", [](auto) { return std::vector<std::uint8_t>{}; }});
  d.push_back({"cut to 1", [](auto b) {
                 b.resize(std::min<std::size_t>(b.size(), 1));
                 return b;
               }});
  d.push_back({"cut in half", [](auto b) {
                 b.resize(b.size() / 2);
                 return b;
               }});
  d.push_back({"zero-filled", [](auto b) {
                 std::fill(b.begin(), b.end(), 0);
                 return b;
               }});
  for (unsigned seed = 1; seed <= 12; ++seed) {
    d.push_back({"flipped bits " + std::to_string(seed), [seed](auto b) {
                   std::mt19937 r(seed);
                   const int flips = seed % 3 == 0 ? 1 : 8;
                   for (int i = 0; i < flips && !b.empty(); ++i) b[r() % b.size()] ^= std::uint8_t(1u << (r() % 8));
                   return b;
                 }});
    d.push_back({"burst " + std::to_string(seed), [seed](auto b) {
                   std::mt19937 r(seed + 100);
                   if (b.empty()) return b;
                   const std::size_t at = r() % b.size();
                   for (std::size_t i = at; i < b.size() && i < at + 48; ++i) b[i] = static_cast<std::uint8_t>(r());
                   return b;
                 }});
  }
  return d;
}

TEST(SqliteStoreDamageTable, WhateverIsResetIsLoggedAndKeptAside) {
  struct Target {
    const char* file;
    bool crashed;  // the state the damage meets: a killed run (log and index present), or a clean end
  };
  const Target targets[] = {
      {"prefs.sqlite", false}, {"prefs.sqlite", true}, {"prefs.sqlite-wal", true}, {"prefs.sqlite-shm", true}};
  int kept = 0, resetAndReported = 0;
  // A pristine state of each kind, copied for every case.
  test::TempDir closed, crashed;
  MakeClosedStore(closed.Path());
  MakeCrashedStore(crashed.Path());

  auto check = [&](const std::string& label, const fs::path& dir, const Values& committed) {
    SCOPED_TRACE(label);
    test::LogCapture log;
    SqlitePreferenceStore store(StoreFile(dir));
    const Values got = Read(store, committed);
    if (got == committed) {
      ++kept;
    } else {
      ++resetAndReported;
      EXPECT_GE(log.Errors().size(), 1u) << "a value went back without a word";
      EXPECT_THAT(AsideFiles(dir), Not(SizeIs(0))) << "nothing of the damaged store was kept";
    }
    EXPECT_LE(log.Errors().size(), 2u);
    // Whatever happened, the store works from here on.
    store.SetInt("after", 3);
    EXPECT_EQ(store.GetInt("after", 0), 3);
  };

  for (const Target& t : targets) {
    for (const Damage& d : Damages()) {
      test::TempDir dir;
      for (const auto& e : fs::directory_iterator(t.crashed ? crashed.Path() : closed.Path()))
        fs::copy(e.path(), dir / e.path().filename());
      test::WriteAll(dir / t.file, d.apply(test::ReadAll(dir / t.file)));
      check(std::string(t.file) + (t.crashed ? " after a kill, " : ", ") + d.name, dir.Path(),
            Generation(t.crashed ? 2 : 1));
    }
  }
  // Stray side files beside a store that ended cleanly.
  for (const char* side : {"prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal"}) {
    for (std::size_t size : {std::size_t{1}, std::size_t{32}, std::size_t{4096 + 24 + 32}, std::size_t{40000}}) {
      test::TempDir dir;
      fs::copy(StoreFile(closed.Path()), StoreFile(dir.Path()));
      std::mt19937 r(static_cast<unsigned>(size));
      std::vector<std::uint8_t> junk(size);
      for (auto& b : junk) b = static_cast<std::uint8_t>(r());
      test::WriteAll(dir / side, junk);
      check(std::string("stray ") + side + " of " + std::to_string(size) + " bytes", dir.Path(), Generation(1));
    }
  }
  std::cout << "[ damage  ] " << kept << " cases kept every value, " << resetAndReported
            << " reset values and reported it\n";
}

}  // namespace
