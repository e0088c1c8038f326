#pragma once
#include "model/saves/prefs_range.h"
#include "model/saves/prefs_value.h"

#include <optional>
#include <string_view>

namespace sw {

/// A double kept in a single-precision float entry. In memory the full value is kept until the
/// next run, which sees it narrowed to float: a value survives a restart only to single precision.
class PrefsDouble final : public PrefsValue<double> {
 public:
  /// Reads the entry, or takes the default narrowed to float when it is absent (so a fresh value
  /// equals what a restart would give); writes nothing.
  /// A stored value that is not finite or lies outside the range is replaced by the default, with
  /// an error line.
  PrefsDouble(PreferenceStore& store, std::string key, double defaultValue, DoubleRange range = {});

  /// The value a decimal text names ("0.25", "1e-3"), or none; hexadecimal and out-of-range
  /// texts name none.
  static std::optional<double> Parse(std::string_view text);
  const DoubleRange& Range() const { return _range; }
  bool Accepts(double v) const { return _range.Contains(v); }

 protected:
  void Write() override;

 private:
  DoubleRange _range;
};

}  // namespace sw
