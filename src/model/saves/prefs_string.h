#pragma once
#include "model/saves/prefs_range.h"
#include "model/saves/prefs_value.h"

#include <optional>
#include <string_view>

namespace sw {

/// A text in a text entry; values compare byte by byte.
class PrefsString final : public PrefsValue<std::string> {
 public:
  /// Reads the entry, or takes the default when it is absent; writes nothing.
  PrefsString(PreferenceStore& store, std::string key, std::string defaultValue, AnyValue = {});

  static std::optional<std::string> Parse(std::string_view text) { return std::string(text); }
  AnyValue Range() const { return {}; }
  bool Accepts(const std::string&) const { return true; }

 protected:
  void Write() override;
};

}  // namespace sw
