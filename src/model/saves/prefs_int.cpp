#include "model/saves/prefs_int.h"

namespace sw {

PrefsInt::PrefsInt(PreferenceStore& store, std::string key, std::int32_t defaultValue)
    : PrefsValue(store, std::move(key)) {
  _value = _store.GetInt(_key, defaultValue);
}

void PrefsInt::Write() { _store.SetInt(_key, _value); }

}  // namespace sw
