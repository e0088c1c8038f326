#pragma once
// Every persisted scalar of the game, and the save-file operations. The value objects are created
// together, in the order below, the first time anything here is used; from then on they live for
// the whole run. The rest of the game reads and writes persisted state only through this class.
#include "model/saves/persisted_values.h"
#include "model/saves/prefs_date.h"
#include "model/saves/prefs_double.h"
#include "model/saves/prefs_int.h"
#include "model/saves/prefs_string.h"
#include "platform/storage/paths.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/record_serializer.h"

#include <optional>
#include <string>
#include <string_view>

namespace sw {

class Saves {
 public:
  static constexpr std::string_view SAVE_EXTENSION = ".dat";

#define SW_KEY_CONSTANT(Type, Name, KEY, literal, ...) static constexpr std::string_view KEY = literal;
  SW_PERSISTED_VALUES(SW_KEY_CONSTANT)
#undef SW_KEY_CONSTANT

  /// Where values and files live; both must outlive every use. Call at start-up before anything
  /// else here. Values created earlier are dropped, so nobody may still be subscribed to them.
  static void Install(PreferenceStore& store, Paths& paths);
  /// Drops the values and the installed store and paths: the next use starts like a new run.
  static void ResetForTests();

  // One accessor per value of model/saves/persisted_values.h: Saves::CurrentLevel(), ...
  // CurrentLevel is the zero-based number of the next level in sequence; FirstRunDate is fixed the
  // first time the values are created; ChestKeysCount is 0 to 3; IsVibration greater than 0 means on.
#define SW_ACCESSOR(Type, Name, ...) static Type& Name();
  SW_PERSISTED_VALUES(SW_ACCESSOR)
#undef SW_ACCESSOR

  /// Writes the record to "<data dir>/<name>.dat", or to "<resources dir>/<name>.bytes" for the
  /// authoring tools. Logs "Save: <path>". The old file is replaced atomically; errors (RecordError)
  /// reach the caller with the old file intact. A save file that Load could not read this run is
  /// not replaced: the record lives only in the caller's memory until the next run reads it.
  template <class T>
  static void Save(std::string_view name, const T& data, bool fromResources = false) {
    RecordSerializer::WriteFile(SavePath(name, fromResources), data);
  }

  /// The record in "<data dir>/<name>.dat", or none when there is no such file. Logs
  /// "Load: <path>" either way. A file that holds no record (DamagedRecordError) or a record of
  /// another type (InvalidCastError) is moved aside to "<path>.damaged-<UTC time>" with one error
  /// line before the error leaves, so a fresh record saved in its place destroys nothing. A file
  /// that cannot be read at all (no permission, not a regular file, a link out of the data
  /// folder) stays where it is, with one error line, and raises RecordError.
  template <class T>
  static std::optional<T> Load(std::string_view name) {
    auto bytes = LoadBytes(name);
    if (!bytes) return std::nullopt;
    try {
      return RecordSerializer::Deserialize<T>(*bytes);
    } catch (const InvalidCastError& e) {
      throw InvalidCastError(SetAside(name, e.what()));
    } catch (const DamagedRecordError& e) {
      throw DamagedRecordError(SetAside(name, e.what()));
    }
  }

  /// False for a save file that Load could not read this run: Save refuses to replace it until
  /// the next run.
  static bool CanSave(std::string_view name);

  /// The record in the built-in resource name, or none when there is none. Logs nothing; errors
  /// as for Load.
  template <class T>
  static std::optional<T> LoadFromResources(std::string_view name) {
    auto bytes = ReadResource(name);
    if (!bytes) return std::nullopt;
    try {
      return RecordSerializer::Deserialize<T>(*bytes);
    } catch (const InvalidCastError& e) {
      throw InvalidCastError(ResourceLabel(name) + ": " + e.what());
    } catch (const DamagedRecordError& e) {
      throw DamagedRecordError(ResourceLabel(name) + ": " + e.what());
    }
  }

  /// Clears the preference store and deletes every file directly in the data directory, except
  /// the store's own; subfolders stay. The values in memory keep what they hold.
  static void DeleteAll();

 private:
  struct Values;
  struct State;
  static State& Slots();
  /// The installed state with its values created.
  static State& Ready();
  static std::filesystem::path SavePath(std::string_view name, bool fromResources);
  /// Logs "Load: "; the file's bytes, none when there is no file.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
  /// Moves a damaged save file aside with one error line; the error text for the caller.
  static std::string SetAside(std::string_view name, const std::string& why);
  static std::optional<std::vector<std::uint8_t>> ReadResource(std::string_view name);
  static std::string ResourceLabel(std::string_view name);
};

}  // namespace sw
