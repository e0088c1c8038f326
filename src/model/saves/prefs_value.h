#pragma once
// One persisted scalar: the value in memory is the truth while the game runs, and the store is
// written only when the value really changes. Derived classes choose the store encoding.
#include "platform/core/event.h"
#include "platform/storage/preference_store.h"

#include <string>
#include <utility>

namespace sw {

template <class T>
class PrefsValue {
 public:
  PrefsValue(const PrefsValue&) = delete;
  PrefsValue& operator=(const PrefsValue&) = delete;
  virtual ~PrefsValue() = default;

  const std::string& Key() const { return _key; }
  const T& Value() const { return _value; }

  /// Equal to the current value: nothing happens. Otherwise the value is stored and then
  /// OnValueChanged is raised with it.
  void SetValue(T value) {
    if (value == _value) return;
    _value = std::move(value);
    Write();
    OnValueChanged.Raise(_value);
  }

  Event<T> OnValueChanged;

 protected:
  PrefsValue(PreferenceStore& store, std::string key) : _store(store), _key(std::move(key)) {}
  /// Stores _value under _key in this class's encoding.
  virtual void Write() = 0;

  PreferenceStore& _store;
  std::string _key;
  T _value{};
};

}  // namespace sw
