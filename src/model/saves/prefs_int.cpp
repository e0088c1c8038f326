/*
 * Loads an integer, checks it against the range and writes the current value as it stands.
 */
#include "model/saves/prefs_int.h"

#include "platform/core/log.h"

#include <charconv>

namespace sw {

PrefsInt::PrefsInt(PreferenceStore& store, std::string key, std::int32_t defaultValue, IntRange range)
    : PrefsValue(store, std::move(key)), _range(range) {
  _value = _store.GetInt(_key, defaultValue);
  if (!_range.Contains(_value)) {
    Log::Error("Preference {} holds {}, outside {}..{}; using {} for this run", _key, _value, _range.min, _range.max,
               defaultValue);
    // Changes memory only: the store keeps the rejected number until the next Write, so the error
    // can repeat at the next start.
    _value = defaultValue;
  }
}

std::optional<std::int32_t> PrefsInt::Parse(std::string_view text) {
  std::int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Overflow arrives through ec, so "2147483648" gives none instead of wrapping.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

void PrefsInt::Write() { _store.SetInt(_key, _value); }

}  // namespace sw
