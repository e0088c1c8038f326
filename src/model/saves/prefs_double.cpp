/*
 * Loads a double from a float entry, checks it against the range and narrows it again on each
 * write.
 */
#include "model/saves/prefs_double.h"

#include "platform/core/log.h"

#include <charconv>

namespace sw {

PrefsDouble::PrefsDouble(PreferenceStore& store, std::string key, double defaultValue, DoubleRange range)
    : PrefsValue(store, std::move(key)), _range(range) {
  _value = static_cast<double>(_store.GetFloat(_key, static_cast<float>(defaultValue)));
  if (!_range.Contains(_value)) {
    Log::Error("Preference {} holds {}, outside {}..{}; using {} for this run", _key, _value, _range.min, _range.max,
               defaultValue);
    // Narrowed as a stored value would be: a default of 0.1 becomes about 0.100000001, the same
    // number a later read gives.
    _value = static_cast<double>(static_cast<float>(defaultValue));
  }
}

std::optional<double> PrefsDouble::Parse(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  // Parsing must consume everything: "0.5x" stops at the x, short of end, and gives none.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

void PrefsDouble::Write() { _store.SetFloat(_key, static_cast<float>(_value)); }

}  // namespace sw
