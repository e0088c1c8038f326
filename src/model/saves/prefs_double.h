#pragma once
#include "model/saves/prefs_value.h"

namespace sw {

/// A double kept in a single-precision float entry. In memory the full value is kept until the
/// next run, which sees it narrowed to float: a value survives a restart only to single precision.
class PrefsDouble final : public PrefsValue<double> {
 public:
  /// Reads the entry, or takes the default narrowed to float when it is absent (so a fresh value
  /// equals what a restart would give); writes nothing.
  PrefsDouble(PreferenceStore& store, std::string key, double defaultValue);

 protected:
  void Write() override;
};

}  // namespace sw
