#pragma once
#include "model/saves/prefs_value.h"

namespace sw {

/// A text in a text entry; values compare byte by byte.
class PrefsString final : public PrefsValue<std::string> {
 public:
  /// Reads the entry, or takes the default when it is absent; writes nothing.
  PrefsString(PreferenceStore& store, std::string key, std::string defaultValue);

 protected:
  void Write() override;
};

}  // namespace sw
