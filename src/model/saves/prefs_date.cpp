/*
 * Keeps a date as decimal text: construction decodes the entry or falls back to the default, and
 * each write encodes the current value.
 */
#include "model/saves/prefs_date.h"

#include "platform/core/log.h"

#include <charconv>

namespace sw {

PrefsDate::PrefsDate(PreferenceStore& store, std::string key, DateTime defaultValue, AnyValue)
    : PrefsValue(store, std::move(key)) {
  if (_store.HasKey(_key)) {
    std::string text = _store.GetString(_key);
    if (auto date = Decode(text)) {
      _value = *date;
      return;
    }
    Log::Error("Preference {} holds \"{}\", which is not a date; using the default instead", _key, text);
  }
  // Reached for a missing entry and for an unreadable one, whose old text is overwritten here.
  _value = defaultValue;
  Write();
}

std::string PrefsDate::Encode(const DateTime& date) { return std::to_string(date.ToBinary()); }

std::optional<DateTime> PrefsDate::Decode(std::string_view text) {
  std::int64_t binary = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, binary);
  // The whole text must be one number: "12x" stops before the end and gives none.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return DateTime::FromBinary(binary);
}

void PrefsDate::Write() { _store.SetString(_key, Encode(_value)); }

}  // namespace sw
