#pragma once
// Every persisted scalar of the game, and the save-file operations. The value objects are created
// together, in the order below, the first time anything here is used; from then on they live for
// the whole run. The rest of the game reads and writes persisted state only through this class.
#include "model/saves/prefs_date.h"
#include "model/saves/prefs_double.h"
#include "model/saves/prefs_int.h"
#include "model/saves/prefs_string.h"
#include "platform/storage/paths.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/record_serializer.h"

#include <optional>
#include <string_view>

namespace sw {

class Saves {
 public:
  static constexpr std::string_view SAVE_EXTENSION = ".dat";

  static constexpr std::string_view CURRENT_LEVEL_KEY = "current_level_key";
  static constexpr std::string_view SOFT_CURRENCY_KEY = "soft_currency_key";
  static constexpr std::string_view REWARDED_SHOW_TRY_KEY = "REWARDED_SHOW_TRY_KEY";
  static constexpr std::string_view REWARDED_SHOW_KEY = "REWARDED_SHOW_KEY";
  static constexpr std::string_view FIRST_RUN_DATE_KEY = "FIRST_RUN_DATE_KEY";
  static constexpr std::string_view LAST_RETENTION_DAY_KEY = "LAST_RETENTION_DAY_KEY";
  static constexpr std::string_view IS_FIRST_RUN_KEY = "IS_FIRST_RUN_KEY";
  static constexpr std::string_view IS_RATE_US_SHOWN_KEY = "IS_RATE_US_SHOWN_KEY";
  static constexpr std::string_view IS_GDPR_ACCEPTED_KEY = "IS_GDPR_ACCEPTED_KEY";
  static constexpr std::string_view IS_SOUNDS_KEY = "IS_SOUNDS_KEY";
  static constexpr std::string_view IS_VIBRATION_KEY = "IS_VIBRATION_KEY";
  static constexpr std::string_view CHEST_KEYS_COUNT_KEY = "CHEST_KEYS_COUNT_KEY";
  static constexpr std::string_view CHEST_ROOM_NUMBER_KEY = "CHEST_ROOM_NUMBER_KEY";
  static constexpr std::string_view CHEST_KEY_LEVEL_TAKEN_KEY = "CHEST_KEY_LEVEL_TAKEN_KEY";
  static constexpr std::string_view CURRENT_GIFT_ITEM_ID_KEY = "CURRENT_GIFT_ITEM_ID_KEY";
  static constexpr std::string_view CURRENT_GIFT_ITEM_PROGRESS_KEY = "CURRENT_GIFT_ITEM_PROGRESS_KEY";

  /// Where values and files live; both must outlive every use. Call at start-up before anything
  /// else here. Values created earlier are dropped, so nobody may still be subscribed to them.
  static void Install(PreferenceStore& store, Paths& paths);
  /// Drops the values and the installed store and paths: the next use starts like a new run.
  static void ResetForTests();

  /// Zero-based number of the next level in sequence.
  static PrefsInt& CurrentLevel();
  static PrefsInt& SoftCurrency();
  static PrefsInt& RewardedShowTryCount();
  static PrefsInt& RewardedShowCount();
  /// Local time of the first run; written the first time the values are created.
  static PrefsDate& FirstRunDate();
  static PrefsInt& LastRetantionDay();
  /// 1 until the first run has been recorded.
  static PrefsInt& IsFirstRun();
  static PrefsInt& IsRateUsShown();
  static PrefsInt& IsGDPRAccepted();
  static PrefsInt& IsSounds();
  /// Greater than 0 means on.
  static PrefsInt& IsVibration();
  /// 0 to 3.
  static PrefsInt& ChestKeysCount();
  static PrefsInt& ChestRoomNumber();
  static PrefsInt& ChestKeyLevelTaken();
  static PrefsString& CurrentGiftItemId();
  static PrefsDouble& CurrentGiftItemProgress();

  /// Writes the record to "<data dir>/<name>.dat", or to "<resources dir>/<name>.bytes" for the
  /// authoring tools. Logs "Save: <path>". The old file is replaced atomically; errors (RecordError)
  /// reach the caller with the old file intact.
  template <class T>
  static void Save(std::string_view name, const T& data, bool fromResources = false) {
    RecordSerializer::WriteFile(SavePath(name, fromResources), data);
  }

  /// The record in "<data dir>/<name>.dat", or none when there is no such file. Logs
  /// "Load: <path>" either way. A damaged file raises RecordError, a record of another type
  /// InvalidCastError.
  template <class T>
  static std::optional<T> Load(std::string_view name) {
    auto path = LoadPath(name);
    if (!path) return std::nullopt;
    return RecordSerializer::ReadFile<T>(*path);
  }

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
    } catch (const RecordError& e) {
      throw RecordError(ResourceLabel(name) + ": " + e.what());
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
  static std::optional<std::filesystem::path> LoadPath(std::string_view name);
  static std::optional<std::vector<std::uint8_t>> ReadResource(std::string_view name);
  static std::string ResourceLabel(std::string_view name);
};

}  // namespace sw
