/*
 * Loads a text entry or its default and writes it back unchanged; no text is rejected.
 */
#include "model/saves/prefs_string.h"

namespace sw {

PrefsString::PrefsString(PreferenceStore& store, std::string key, std::string defaultValue, AnyValue)
    : PrefsValue(store, std::move(key)) {
  _value = _store.GetString(_key, defaultValue);
}

void PrefsString::Write() { _store.SetString(_key, _value); }

}  // namespace sw
