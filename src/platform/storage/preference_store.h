#pragma once
// The key-value store behind the game's persisted scalars. Entries are typed (integer, float,
// text); a read of an absent key, or of a key holding another type, returns the caller's default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  /// True when the key holds an entry of any type.
  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

  /// A set replaces whatever the key held before, whatever its type.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  /// True for the files the store itself keeps on disk, so that whoever clears the data
  /// directory can leave them alone (they are emptied through DeleteAll instead).
  virtual bool UsesFile(const std::filesystem::path& file) const { return false; }
  /// False when what is set lasts only for this run (the store's file could not be used).
  virtual bool IsPersistent() const = 0;
};

/// The store the game runs on: a file in dataDir (created if needed). Never fails: a damaged file
/// is set aside with one error line and the game goes on from an empty store.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

}  // namespace sw
