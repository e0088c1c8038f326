/*
 * Stands in for a real preference store in tests: reads go straight to an inner memory store,
 * while each setter and delete first appends a text line to a public log and then forwards the
 * call.
 */
#pragma once
// A memory store that also keeps a line per write, so a test can say exactly what was written.
#include "platform/storage/memory_preference_store.h"

#include <string>
#include <vector>

namespace sw::test {

class RecordingPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t d) const override { return _inner.GetInt(key, d); }
  float GetFloat(std::string_view key, float d) const override { return _inner.GetFloat(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override { return _inner.GetString(key, d); }

  void SetInt(std::string_view key, std::int32_t v) override {
    writes.push_back("int " + std::string(key) + " " + std::to_string(v));
    _inner.SetInt(key, v);
  }
  void SetFloat(std::string_view key, float v) override {
    // std::to_string prints six decimals, so 0.75 is logged as 0.750000 and finer differences are
    // lost; compare exact values through Inner().
    writes.push_back("float " + std::string(key) + " " + std::to_string(v));
    _inner.SetFloat(key, v);
  }
  void SetString(std::string_view key, std::string_view v) override {
    writes.push_back("text " + std::string(key) + " " + std::string(v));
    _inner.SetString(key, v);
  }
  void DeleteKey(std::string_view key) override {
    writes.push_back("delete " + std::string(key));
    _inner.DeleteKey(key);
  }
  void DeleteAll() override {
    writes.push_back("delete all");
    _inner.DeleteAll();
  }

  bool IsPersistent() const override { return false; }

  // Gives tests what the memory store offers beyond this interface, such as Keys().
  const MemoryPreferenceStore& Inner() const { return _inner; }

  // Grows until a test clears it; even DeleteAll adds a line instead of emptying it.
  std::vector<std::string> writes;

 private:
  MemoryPreferenceStore _inner;
};

}  // namespace sw::test
