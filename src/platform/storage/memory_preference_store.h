#pragma once
// A preference store that lives only as long as the object: for tests and for runs that must
// leave no trace.
#include "platform/storage/preference_store.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sw {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool IsPersistent() const override { return false; }

  /// Every key held, in key order.
  std::vector<std::string> Keys() const;

 private:
  using Entry = std::variant<std::int32_t, float, std::string>;
  template <class T>
  const T* Find(std::string_view key) const;

  std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace sw
