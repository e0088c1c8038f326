#include "model/saves/prefs_double.h"

namespace sw {

PrefsDouble::PrefsDouble(PreferenceStore& store, std::string key, double defaultValue)
    : PrefsValue(store, std::move(key)) {
  _value = static_cast<double>(_store.GetFloat(_key, static_cast<float>(defaultValue)));
}

void PrefsDouble::Write() { _store.SetFloat(_key, static_cast<float>(_value)); }

}  // namespace sw
