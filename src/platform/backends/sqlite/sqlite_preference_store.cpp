#include "platform/backends/sqlite/sqlite_preference_store.h"

#include "platform/backends/sqlite/wal_check.h"
#include "platform/core/log.h"
#include "platform/storage/damaged_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace sw {

namespace {

// Values of the type column. The value column's own storage class must agree with it.
constexpr int INT_VALUE = 0;
constexpr int FLOAT_VALUE = 1;
constexpr int TEXT_VALUE = 2;

constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr std::array<std::string_view, 3> SIDE_FILE_SUFFIXES = {"-wal", "-shm", "-journal"};
// A rollback journal is copied here before the open rolls it back, so that the bytes can go
// aside with the file if the rolled-back file turns out damaged all the same.
constexpr std::string_view KEPT_JOURNAL_SUFFIX = "-journal.kept";
// The shared-memory index header, both copies and the checkpoint record's first word.
constexpr std::size_t INDEX_BYTES = 136;
constexpr std::uintmax_t MIN_PAGE_SIZE = 512;

// Returns a statement to its unbound, unstepped state when the scope ends, so no read
// transaction stays open between calls (an open one would stall WAL checkpoints).
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    if (statement == nullptr) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path p = file;
  p += std::string(suffix);
  return p;
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(p, ec);
  return (ec ? p : abs).lexically_normal();
}

// Keys may hold any bytes once damaged: keep control characters out of the log line.
std::string Printable(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

// The check stored with every entry: a 64-bit FNV-1a hash over the key, the type and the value's
// bytes. Damage inside a row (a flipped key, type or value) leaves the file's own structure
// intact, so nothing else would notice it.
class EntryCheck {
 public:
  EntryCheck(std::string_view key, int type) {
    Add(key.data(), key.size());
    const unsigned char separator[2] = {0, static_cast<unsigned char>(type)};
    Add(separator, sizeof separator);
  }
  EntryCheck& Add(const void* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) _hash = (_hash ^ static_cast<const unsigned char*>(bytes)[i]) * PRIME;
    return *this;
  }
  EntryCheck& AddInt(std::int64_t v) { return Add(&v, sizeof v); }
  EntryCheck& AddDouble(double v) { return Add(&v, sizeof v); }
  sqlite3_int64 Value() const { return static_cast<sqlite3_int64>(_hash); }

 private:
  static constexpr std::uint64_t PRIME = 0x100000001b3ULL;
  std::uint64_t _hash = 0xcbf29ce484222325ULL;
};

// The check of the row the statement is on, columns (key, type, value); none when the type and
// the value's storage class disagree.
std::optional<sqlite3_int64> CheckOfRow(sqlite3_stmt* row) {
  const auto* key = static_cast<const char*>(sqlite3_column_blob(row, 0));
  const std::string_view keyText(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  const int type = sqlite3_column_int(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  EntryCheck check(keyText, type);
  if (type == INT_VALUE && storage == SQLITE_INTEGER) return check.AddInt(sqlite3_column_int64(row, 2)).Value();
  if (type == FLOAT_VALUE && storage == SQLITE_FLOAT) return check.AddDouble(sqlite3_column_double(row, 2)).Value();
  if (type == TEXT_VALUE && storage == SQLITE_TEXT) {
    const void* text = sqlite3_column_blob(row, 2);
    return check.Add(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))).Value();
  }
  return std::nullopt;
}

// Damage is what a file is, not what happened to it this time: only a file that is no database,
// or a corrupt one, is ever set aside. Everything else (permissions, a full disk, a read-only
// folder, a lock, memory) passes, and the file must be left exactly as it is.
bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What the database said, with the system's own reason when there is one.
std::string Describe(sqlite3* db, int rc) {
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (db && sqlite3_system_errno(db) != 0) why += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
  return why;
}

std::vector<std::uint8_t> ReadUpTo(const std::filesystem::path& file, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return bytes;
  std::uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file)
    : _file(std::move(file)), _absoluteFile(Absolute(_file)) {
  std::string why = Refusal();
  OpenResult result = OpenResult::Unavailable;
  // Side files that the open creates and then cannot use are removed again: a failed open leaves
  // the folder as it found it.
  std::vector<std::filesystem::path> absent;
  for (std::string_view suffix : SIDE_FILE_SUFFIXES) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(_file, suffix), ec)))
      absent.push_back(WithSuffix(_file, suffix));
  }
  if (why.empty()) {
    result = Open(_file.string(), why);
    ReleaseDamagedLog(result == OpenResult::Ok);
    if (result == OpenResult::Ok) {
      ReleaseKeptJournal(false);
      _persistent = true;
      return;
    }
    Close();
  }
  if (result == OpenResult::Damaged) {
    std::string moveWhy;
    if (auto aside = SetAside(moveWhy)) {
      ReleaseKeptJournal(true, *aside);
      std::string freshWhy;
      if (Open(_file.string(), freshWhy) == OpenResult::Ok) {
        Log::Error("Preferences file {} is damaged ({}); moved it to {} and starting from empty preferences",
                   _file.string(), why, aside->string());
        _persistent = true;
        return;
      }
      Close();
      Log::Error(
          "Preferences file {} is damaged ({}); moved it to {} but cannot create a new one ({}); "
          "preferences last only for this run",
          _file.string(), why, aside->string(), freshWhy);
    } else {
      ReleaseKeptJournal(false);
      Log::Error(
          "Preferences file {} is damaged ({}) and cannot be moved aside ({}); "
          "preferences last only for this run",
          _file.string(), why, moveWhy);
    }
  } else {
    ReleaseKeptJournal(false);
    for (const auto& side : absent) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(std::filesystem::symlink_status(side, ec)) &&
          std::filesystem::file_size(side, ec) == 0 && !ec)
        std::filesystem::remove(side, ec);
    }
    Log::Error("Cannot open preferences file {} ({}); left it as it is, and preferences last only for this run",
               _file.string(), why);
  }
  // An in-memory database keeps the game running on the same code path; it cannot fail short of
  // running out of memory, in which case every read answers its default.
  std::string memoryWhy;
  if (Open(":memory:", memoryWhy) != OpenResult::Ok) Close();
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::string SqlitePreferenceStore::Refusal() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(_absoluteFile.parent_path(), ec);
  for (std::string_view suffix :
       {std::string_view{}, SIDE_FILE_SUFFIXES[0], SIDE_FILE_SUFFIXES[1], SIDE_FILE_SUFFIXES[2]}) {
    const fs::path path = WithSuffix(_file, suffix);
    fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) continue;
    if (fs::is_symlink(status)) {
      // The store may be a link to a file beside it; nothing may lead the store's writes out of
      // its folder, and the database opens its side files under names of its own choosing.
      if (!suffix.empty()) return path.filename().string() + " is a link";
      const fs::path target = fs::weakly_canonical(path, ec);
      if (ec || target.parent_path() != folder) return "it is a link out of its folder";
      status = fs::status(path, ec);
      if (!fs::exists(status)) return "it is a link to nothing";
    }
    // A pipe or a device would block the start or never end; a folder is nothing to open.
    if (!fs::is_regular_file(status)) return path.filename().string() + " is not a regular file";
  }
  return {};
}

void SqlitePreferenceStore::KeepDamagedLog() {
  namespace fs = std::filesystem;
  const fs::path wal = WithSuffix(_file, "-wal");
  const fs::path shm = WithSuffix(_file, "-shm");
  std::error_code ec;
  const bool hasWal = fs::exists(wal, ec);
  const bool hasShm = fs::exists(shm, ec);
  if (!hasWal && !hasShm) return;
  // The log is at most the checkpoint interval's worth of pages: a few megabytes.
  const std::vector<std::uint8_t> log = hasWal ? ReadUpTo(wal, std::size_t{1} << 30) : std::vector<std::uint8_t>{};
  const std::vector<std::uint8_t> index = hasShm ? ReadUpTo(shm, INDEX_BYTES) : std::vector<std::uint8_t>{};
  const WalVerdict verdict = CheckWal(log, index);
  if (!verdict.damaged) return;

  // Copied now, as recovery leaves the log to be overwritten; reported once the file itself has
  // passed its checks (a damaged file takes its log aside with it).
  _damagedLog.why = verdict.why;
  for (const fs::path& side : {wal, shm}) {
    if (!fs::exists(side, ec)) continue;
    std::string copyWhy;
    if (auto copy = DamagedFile::CopyAside(side, copyWhy))
      _damagedLog.copies.push_back(*copy);
    else
      _damagedLog.failures.push_back(side.string() + " (" + copyWhy + ")");
  }
}

void SqlitePreferenceStore::ReleaseDamagedLog(bool report) {
  if (_damagedLog.why.empty()) return;
  if (report) {
    std::string kept;
    for (const auto& copy : _damagedLog.copies) kept += (kept.empty() ? "kept a copy at " : " and ") + copy.string();
    for (const auto& failure : _damagedLog.failures)
      kept += (kept.empty() ? "" : "; ") + std::string("cannot keep a copy of ") + failure;
    Log::Error("Preferences log {} does not hold every committed set ({}); {}; the sets made last may be missing",
               WithSuffix(_file, "-wal").string(), _damagedLog.why, kept);
  } else {
    // The originals are still there (aside with a damaged file, or in place for the next start).
    std::error_code ec;
    for (const auto& copy : _damagedLog.copies) std::filesystem::remove(copy, ec);
  }
  _damagedLog = {};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& location, std::string& why) {
  namespace fs = std::filesystem;
  const bool inMemory = location == ":memory:";
  std::error_code ec;
  const bool existed = !inMemory && fs::exists(location, ec);
  if (existed) {
    // A database is whole pages of at least 512 bytes, and the store's first transaction writes
    // the first one; the database itself would take a shorter file for a new, empty one. A file
    // cut to less still had entries in it.
    if (const auto size = fs::file_size(location, ec); !ec && size < MIN_PAGE_SIZE) {
      why = size == 0 ? "the file is empty" : "the file is shorter than one page";
      return OpenResult::Damaged;
    }
    // Before the open below: recovery reads the log and the journal, and keeps neither.
    KeepDamagedLog();
    const fs::path journal = WithSuffix(_file, "-journal");
    if (fs::exists(journal, ec) && fs::file_size(journal, ec) > 0 && !ec)
      fs::copy_file(journal, WithSuffix(_file, KEPT_JOURNAL_SUFFIX), fs::copy_options::overwrite_existing, ec);
  }

  int rc = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = Describe(_db, code);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
  // Until the file has passed its checks, closing must not fold the log into it: a damaged file
  // and its log go aside as they were.
  if (!inMemory) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (existed) {
    // Read-write, so that a hot journal is rolled back and the log recovered before the check:
    // only what is still wrong after that is damage. The file is small; check every page.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
      why = "integrity check: " + verdict;
      return OpenResult::Damaged;
    }
    if (sqlite3_db_readonly(_db, "main") == 1) {
      why = "the file is read-only";
      return OpenResult::Unavailable;
    }

    // A table of our name with other columns is not ours to write into.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &probe, nullptr);
    bool hasTable = rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    if (hasTable) {
      probe = nullptr;
      rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK) {
        why = Describe(_db, rc);
        return OpenResult::Damaged;
      }
    }
  }

  rc = sqlite3_exec(_db,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    " key TEXT PRIMARY KEY NOT NULL,"
                    " type INTEGER NOT NULL,"
                    " value,"
                    " crc INTEGER) WITHOUT ROWID;",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (OpenResult added = AddEntryChecks(why); added != OpenResult::Ok) return added;

  struct Prepared {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Prepared statements[] = {
      {&_select, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&_has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&_upsert,
       "INSERT INTO prefs (key, type, value, crc) VALUES (?1, ?2, ?3, ?4)"
       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, crc = excluded.crc"},
      {&_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM prefs"},
  };
  for (const auto& st : statements) {
    rc = sqlite3_prepare_v3(_db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  // journal_mode sticks to the file; synchronous belongs to the connection and must be set on
  // every open. A file system without WAL support keeps the rollback journal, which is slower but
  // just as safe, so that is not an error.
  const char* setup = inMemory ? "PRAGMA synchronous=NORMAL;" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  if ((rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  if (existed) {
    if (OpenResult dropped = DropDamagedEntries(why); dropped != OpenResult::Ok) return dropped;
  }
  if (!inMemory) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ok;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::AddEntryChecks(std::string& why) {
  // Files from before entries carried their check get one, once, from what they hold now. After
  // that a missing check is damage like a wrong one.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(_db, "SELECT crc FROM prefs LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc == SQLITE_OK) return OpenResult::Ok;

  auto fail = [&](int code) {
    why = Describe(_db, code);
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
  };
  if ((rc = sqlite3_exec(_db, "BEGIN IMMEDIATE; ALTER TABLE prefs ADD COLUMN crc INTEGER;", nullptr, nullptr,
                         nullptr)) != SQLITE_OK)
    return fail(rc);
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* update = nullptr;
  rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(_db, "UPDATE prefs SET crc = ?2 WHERE key = ?1", -1, &update, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    auto check = CheckOfRow(rows);
    if (!check) {
      rc = SQLITE_OK;
      continue;  // left without one: found and dropped as damage below
    }
    sqlite3_bind_value(update, 1, sqlite3_column_value(rows, 0));
    sqlite3_bind_int64(update, 2, *check);
    rc = sqlite3_step(update);
    sqlite3_reset(update);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(rows);
  sqlite3_finalize(update);
  if (rc != SQLITE_DONE) return fail(rc);
  if ((rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  return OpenResult::Ok;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::DropDamagedEntries(std::string& why) {
  sqlite3_stmt* rows = nullptr;
  int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value, crc FROM prefs", -1, &rows, nullptr);
  std::vector<std::string> damaged;
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    auto check = CheckOfRow(rows);
    if (!check || sqlite3_column_type(rows, 3) != SQLITE_INTEGER || sqlite3_column_int64(rows, 3) != *check) {
      const auto* key = static_cast<const char*>(sqlite3_column_blob(rows, 0));
      damaged.emplace_back(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(rows);
  if (rc != SQLITE_DONE) {
    why = Describe(_db, rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  if (damaged.empty()) return OpenResult::Ok;

  std::string names;
  for (std::size_t i = 0; i < damaged.size() && i < 5; ++i) names += (i ? ", \"" : "\"") + Printable(damaged[i]) + "\"";
  if (damaged.size() > 5) names += ", ...";
  // A consistent copy of everything, log included, before anything is dropped.
  const std::filesystem::path aside = DamagedFile::AsideName(_file);
  sqlite3_stmt* copy = nullptr;
  rc = sqlite3_prepare_v2(_db, "VACUUM INTO ?1", -1, &copy, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(copy, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(copy);
  }
  sqlite3_finalize(copy);
  if (rc != SQLITE_DONE) {
    // Without a copy nothing is dropped: those entries read as their defaults, and the next start
    // tries again.
    Log::Error("Preferences file {} holds {} damaged entries ({}); cannot keep a copy ({}), so they stay",
               _file.string(), damaged.size(), names, Describe(_db, rc));
    return OpenResult::Ok;
  }
  sqlite3_stmt* drop = nullptr;
  rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &drop, nullptr);
  for (const std::string& key : damaged) {
    if (rc != SQLITE_OK) break;
    sqlite3_bind_blob(drop, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(drop) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(_db);
    sqlite3_reset(drop);
  }
  sqlite3_finalize(drop);
  Log::Error("Preferences file {} holds {} damaged entries ({}); kept a copy at {} and dropped them", _file.string(),
             damaged.size(), names, aside.string());
  return OpenResult::Ok;
}

void SqlitePreferenceStore::ReleaseKeptJournal(bool damaged, const std::filesystem::path& aside) {
  namespace fs = std::filesystem;
  const fs::path kept = WithSuffix(_file, KEPT_JOURNAL_SUFFIX);
  std::error_code ec;
  if (!fs::exists(kept, ec)) return;
  const fs::path target = WithSuffix(aside, "-journal");
  if (damaged && !fs::exists(target, ec)) {
    fs::rename(kept, target, ec);
    if (!ec) return;
  }
  fs::remove(kept, ec);
}

void SqlitePreferenceStore::Close() {
  for (sqlite3_stmt** s : {&_select, &_has, &_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

std::optional<std::filesystem::path> SqlitePreferenceStore::SetAside(std::string& why) {
  namespace fs = std::filesystem;
  auto aside = DamagedFile::MoveAside(_file, why);
  if (!aside) return std::nullopt;
  std::error_code ec;
  for (std::string_view suffix : SIDE_FILE_SUFFIXES) {
    const fs::path side = WithSuffix(_file, suffix);
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, WithSuffix(*aside, suffix), ec);
    // A journal left under the old name would be replayed into the fresh file: never keep it.
    if (ec) fs::remove(side, ec);
  }
  return aside;
}

void SqlitePreferenceStore::ReportFailure(std::string_view what, std::string_view key, int rc) const {
  Log::Error("Preferences: cannot {} \"{}\" in {} ({})", what, key, _file.string(),
             _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
}

bool SqlitePreferenceStore::Find(std::string_view key, int type) const {
  if (!_select) return false;
  BindKey(_select, key);
  int rc = sqlite3_step(_select);
  if (rc == SQLITE_ROW) {
    static constexpr int STORAGE_CLASS[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
    return sqlite3_column_int(_select, 0) == type && sqlite3_column_type(_select, 1) == STORAGE_CLASS[type];
  }
  if (rc != SQLITE_DONE) ReportFailure("read", key, rc);
  return false;
}

void SqlitePreferenceStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ReportFailure(what, key, rc);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
  if (!_has) return false;
  ResetOnExit reset{_has};
  BindKey(_has, key);
  int rc = sqlite3_step(_has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("read", key, rc);
  return rc == SQLITE_ROW;
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  ResetOnExit reset{_select};
  if (!Find(key, INT_VALUE)) return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(_select, 1);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    Log::Error("Preferences: \"{}\" in {} holds {}, outside 32 bits; using {}", key, _file.string(), v, defaultValue);
    return defaultValue;
  }
  return static_cast<std::int32_t>(v);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  ResetOnExit reset{_select};
  // Stored from a float, so the double column narrows back exactly.
  return Find(key, FLOAT_VALUE) ? static_cast<float>(sqlite3_column_double(_select, 1)) : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  ResetOnExit reset{_select};
  if (!Find(key, TEXT_VALUE)) return std::string(defaultValue);
  const auto* text = static_cast<const char*>(sqlite3_column_blob(_select, 1));
  int size = sqlite3_column_bytes(_select, 1);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  if (!_upsert) return;
  ResetOnExit reset{_upsert};
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, INT_VALUE);
  sqlite3_bind_int64(_upsert, 3, value);
  sqlite3_bind_int64(_upsert, 4, EntryCheck(key, INT_VALUE).AddInt(value).Value());
  Run(_upsert, "write", key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
  if (!_upsert) return;
  ResetOnExit reset{_upsert};
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, FLOAT_VALUE);
  sqlite3_bind_double(_upsert, 3, static_cast<double>(value));
  sqlite3_bind_int64(_upsert, 4, EntryCheck(key, FLOAT_VALUE).AddDouble(static_cast<double>(value)).Value());
  Run(_upsert, "write", key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!_upsert) return;
  ResetOnExit reset{_upsert};
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, TEXT_VALUE);
  sqlite3_bind_text(_upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(_upsert, 4, EntryCheck(key, TEXT_VALUE).Add(value.data(), value.size()).Value());
  Run(_upsert, "write", key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  if (!_delete) return;
  ResetOnExit reset{_delete};
  BindKey(_delete, key);
  Run(_delete, "delete", key);
}

void SqlitePreferenceStore::DeleteAll() {
  if (!_deleteAll) return;
  ResetOnExit reset{_deleteAll};
  Run(_deleteAll, "delete", "*");
}

bool SqlitePreferenceStore::UsesFile(const std::filesystem::path& file) const {
  const std::filesystem::path candidate = Absolute(file);
  if (candidate == _absoluteFile) return true;
  for (std::string_view suffix : SIDE_FILE_SUFFIXES)
    if (candidate == WithSuffix(_absoluteFile, suffix)) return true;
  return false;
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir) {
  // A directory that cannot be created shows up as an open failure, logged by the store.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  return std::make_unique<SqlitePreferenceStore>(dataDir / SqlitePreferenceStore::FILE_NAME);
}

}  // namespace sw
