#pragma once
#include "model/saves/date_time.h"
#include "model/saves/prefs_range.h"
#include "model/saves/prefs_value.h"

namespace sw {

/// A date in a text entry: the decimal text of DateTime::ToBinary. Values compare by their raw
/// ticks, the kind ignored: setting the same ticks in another kind writes nothing, although
/// 10:00 local and 10:00 universal time are different instants.
class PrefsDate final : public PrefsValue<DateTime> {
 public:
  /// Reads the entry; when it is absent (or unreadable, with an error line) takes the default and
  /// writes it at once, so a date such as the first run's is fixed the first time it is asked for.
  PrefsDate(PreferenceStore& store, std::string key, DateTime defaultValue, AnyValue = {});

  static std::string Encode(const DateTime& date);
  static std::optional<DateTime> Decode(std::string_view text);
  static std::optional<DateTime> Parse(std::string_view text) { return Decode(text); }
  AnyValue Range() const { return {}; }
  bool Accepts(const DateTime&) const { return true; }

 protected:
  void Write() override;
};

}  // namespace sw
