#pragma once
#include "model/saves/prefs_range.h"
#include "model/saves/prefs_value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sw {

/// A 32-bit integer in an integer entry.
class PrefsInt final : public PrefsValue<std::int32_t> {
 public:
  /// Reads the entry, or takes the default when it is absent or outside the range (with an error
  /// line); writes nothing.
  PrefsInt(PreferenceStore& store, std::string key, std::int32_t defaultValue, IntRange range = {});

  /// The value a decimal text names, or none.
  static std::optional<std::int32_t> Parse(std::string_view text);
  const IntRange& Range() const { return _range; }
  bool Accepts(std::int32_t v) const { return _range.Contains(v); }

 protected:
  void Write() override;

 private:
  IntRange _range;
};

}  // namespace sw
