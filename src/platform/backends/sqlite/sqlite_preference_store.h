#pragma once
// Preferences in one SQLite file. WAL with synchronous=NORMAL: a set costs one small append and
// the file is never left damaged, though the last sets may be lost on power loss. Every set is
// its own transaction, so nothing waits for an explicit flush.
#include "platform/storage/preference_store.h"

#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view FILE_NAME = "prefs.sqlite";

  /// Opens or creates the file. Only a file that is really damaged (not a database, corrupt, or
  /// failing the integrity check after any journal was rolled back) is renamed to
  /// "<file>.damaged-<UTC time>" (with its side files) and replaced by a fresh one. Any other
  /// reason the file cannot be used (no permission, a full disk, a read-only folder, not a regular
  /// file, a link out of its folder) leaves every file as it is and keeps entries in memory for
  /// this run. A write-ahead log whose committed frames do not all validate is copied aside before
  /// recovery drops them, and entries whose own check fails are copied aside and dropped. Each of
  /// these is one error line.
  explicit SqlitePreferenceStore(std::filesystem::path file);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool UsesFile(const std::filesystem::path& file) const override;

  const std::filesystem::path& File() const { return _file; }
  /// False when the file could not be used and entries last only for this run.
  bool IsPersistent() const override { return _persistent; }

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  /// Why the files on disk must not be opened at all, or empty.
  std::string Refusal() const;
  /// Keeps a copy of a write-ahead log that recovery would cut short, to be reported (or dropped
  /// again) by ReleaseDamagedLog once the open has decided about the file.
  void KeepDamagedLog();
  void ReleaseDamagedLog(bool report);
  OpenResult Open(const std::string& location, std::string& why);
  /// Copies aside and drops entries whose check fails; logs it.
  OpenResult DropDamagedEntries(std::string& why);
  /// Gives every entry of a file from before entries carried a check its check.
  OpenResult AddEntryChecks(std::string& why);
  void ReleaseKeptJournal(bool damaged, const std::filesystem::path& aside = {});
  void Close();
  std::optional<std::filesystem::path> SetAside(std::string& why);
  /// Steps the lookup statement for key; true when a row of the given type is current.
  bool Find(std::string_view key, int type) const;
  /// Steps a statement that returns no rows, logging a failure against key.
  void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  void ReportFailure(std::string_view what, std::string_view key, int rc) const;

  std::filesystem::path _file;
  std::filesystem::path _absoluteFile;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _has = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  bool _persistent = false;
  struct DamagedLog {
    std::string why;
    std::vector<std::filesystem::path> copies;
    std::vector<std::string> failures;
  } _damagedLog;
};

}  // namespace sw
