/*
 * Holds typed values in one ordered map, each entry a variant of integer, float or text. The typed
 * getters go through Find, which returns a pointer into the map, and copy the value out or fall
 * back on the caller's default. The setters replace the whole entry, so a key's type is that of
 * its last set.
 */
#include "platform/storage/memory_preference_store.h"

namespace sw {

template <class T>
const T* MemoryPreferenceStore::Find(std::string_view key) const {
  auto it = _entries.find(key);
  // get_if gives null when the entry holds another alternative, so a key set with SetInt reads as
  // absent to GetFloat, though HasKey still finds it.
  return it == _entries.end() ? nullptr : std::get_if<T>(&it->second);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* v = Find<std::int32_t>(key);
  return v ? *v : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  _entries.insert_or_assign(std::string(key), Entry(value));
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
  _entries.insert_or_assign(std::string(key), Entry(value));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  _entries.insert_or_assign(std::string(key), Entry(std::string(value)));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto it = _entries.find(key);
  if (it != _entries.end()) _entries.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { _entries.clear(); }

std::vector<std::string> MemoryPreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_entries.size());
  for (const auto& [key, entry] : _entries) keys.push_back(key);
  return keys;
}

}  // namespace sw
