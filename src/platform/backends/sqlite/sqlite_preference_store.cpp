#include "platform/backends/sqlite/sqlite_preference_store.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <limits>

namespace sw {

namespace {

// Values of the type column. The value column's own storage class must agree with it.
constexpr int INT_VALUE = 0;
constexpr int FLOAT_VALUE = 1;
constexpr int TEXT_VALUE = 2;

constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr std::array<std::string_view, 3> SIDE_FILE_SUFFIXES = {"-wal", "-shm", "-journal"};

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

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(p, ec);
  return (ec ? p : abs).lexically_normal();
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file)
    : _file(std::move(file)), _absoluteFile(Absolute(_file)) {
  std::string why;
  OpenResult result = Open(_file.string(), why);
  if (result == OpenResult::Ok) {
    _persistent = true;
    return;
  }
  Close();
  if (result == OpenResult::Damaged) {
    std::string moveWhy;
    if (auto aside = SetAside(moveWhy)) {
      std::string freshWhy;
      if (Open(_file.string(), freshWhy) == OpenResult::Ok) {
        Log::Error("Preferences file {} is unreadable ({}); moved it to {} and starting from empty preferences",
                   _file.string(), why, aside->string());
        _persistent = true;
        return;
      }
      Close();
      Log::Error(
          "Preferences file {} is unreadable ({}); moved it to {} but cannot create a new one ({}); "
          "preferences last only for this run",
          _file.string(), why, aside->string(), freshWhy);
    } else {
      Log::Error(
          "Preferences file {} is unreadable ({}) and cannot be moved aside ({}); "
          "preferences last only for this run",
          _file.string(), why, moveWhy);
    }
  } else {
    Log::Error("Cannot open preferences file {} ({}); preferences last only for this run", _file.string(), why);
  }
  // An in-memory database keeps the game running on the same code path; it cannot fail short of
  // running out of memory, in which case every read answers its default.
  std::string memoryWhy;
  if (Open(":memory:", memoryWhy) != OpenResult::Ok) Close();
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

namespace {

// Classifies a failure: a file that is busy belongs to someone else right now, and one that did
// not exist has nothing to set aside; anything else means the file cannot serve as our store.
bool IsDamage(int rc, bool existed) {
  int primary = rc & 0xFF;
  return existed && primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Check(const std::string& location, std::string& why) {
  // Read-only, so that a damaged file and its write-ahead log reach the set-aside copy as they
  // were: a writable connection rewrites the header and drops a log it cannot use when it closes.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  auto finish = [&](int code, OpenResult result) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
      why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close_v2(db);
    return result;
  };
  if (rc != SQLITE_OK) return finish(rc, IsDamage(rc, true) ? OpenResult::Damaged : OpenResult::Unavailable);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  // A valid header says nothing about the pages behind it; the file is tiny, so check them all.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return finish(rc, IsDamage(rc, true) ? OpenResult::Damaged : OpenResult::Unavailable);
  if (verdict != "ok") {
    why = "integrity check: " + verdict;
    return finish(SQLITE_OK, OpenResult::Damaged);
  }

  // A table of our name with other columns is not ours to write into.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &probe,
                          nullptr);
  bool hasTable = rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
  sqlite3_finalize(probe);
  if (hasTable) {
    probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return finish(rc, IsDamage(rc, true) ? OpenResult::Damaged : OpenResult::Unavailable);
  }
  return finish(SQLITE_OK, OpenResult::Ok);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& location, std::string& why) {
  const bool inMemory = location == ":memory:";
  std::error_code ec;
  const bool existed = !inMemory && std::filesystem::exists(location, ec);
  if (existed) {
    OpenResult checked = Check(location, why);
    if (checked != OpenResult::Ok) return checked;
  }

  int rc = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    return IsDamage(code, existed) ? OpenResult::Damaged : OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

  rc = sqlite3_exec(_db,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    " key TEXT PRIMARY KEY NOT NULL,"
                    " type INTEGER NOT NULL,"
                    " value) WITHOUT ROWID;",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  struct Prepared {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Prepared statements[] = {
      {&_select, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&_has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&_upsert,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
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
  return OpenResult::Ok;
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
  const std::string base = _file.string() + ".damaged-" + UtcStamp();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);

  fs::rename(_file, aside, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  for (std::string_view suffix : SIDE_FILE_SUFFIXES) {
    const fs::path side = WithSuffix(_file, suffix);
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, WithSuffix(aside, suffix), ec);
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
  Run(_upsert, "write", key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
  if (!_upsert) return;
  ResetOnExit reset{_upsert};
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, FLOAT_VALUE);
  sqlite3_bind_double(_upsert, 3, static_cast<double>(value));
  Run(_upsert, "write", key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!_upsert) return;
  ResetOnExit reset{_upsert};
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, TEXT_VALUE);
  sqlite3_bind_text(_upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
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
