#pragma once
#include "model/saves/prefs_value.h"

#include <cstdint>

namespace sw {

/// A 32-bit integer in an integer entry.
class PrefsInt final : public PrefsValue<std::int32_t> {
 public:
  /// Reads the entry, or takes the default when it is absent; writes nothing.
  PrefsInt(PreferenceStore& store, std::string key, std::int32_t defaultValue);

 protected:
  void Write() override;
};

}  // namespace sw
