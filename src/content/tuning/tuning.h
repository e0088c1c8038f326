#pragma once
// Tuning values that are content (speeds, curves, radii, positions, delays) live in data files
// under assets/data/, read once at start, so a designer tunes the game without touching code.
//
// Each file is a struct that names its file (FILE) and lists its fields (SW_RECORD_FIELDS; see
// platform/storage/data_fields.h); the struct sits beside the content that uses it, and the table
// in tuning.cpp lists every file. Tuning::Get<T>() hands out what was read. A missing or damaged
// file, or a key that is missing, unknown or of the wrong kind, fails the start with one line that
// names the file and the key: there are no silent defaults. docs/ENGINE.md says how to add a file
// or a value.
#include "platform/anim/animation_curve.h"
#include "platform/storage/data_fields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

/// A curve is a list of keys, each [time, value, inTangent, outTangent].
void ReadData(const DataNode& node, AnimationCurve& curve);

namespace Tuning {

/// Reads every tuning file from resourcesDir/data. On the first failure returns its line
/// ("<file>: <key>: <what is wrong>") and leaves nothing installed; otherwise installs every file.
std::optional<std::string> Load(const std::filesystem::path& resourcesDir);

namespace detail {
template <class T>
std::optional<T>& Slot() {
  static std::optional<T> slot;
  return slot;
}
[[noreturn]] void NotLoaded(std::string_view file);
}  // namespace detail

/// The values of one tuning file. Reading one before a successful Load is a programmer error.
template <class T>
const T& Get() {
  const std::optional<T>& slot = detail::Slot<T>();
  if (!slot) detail::NotLoaded(T::FILE);
  return *slot;
}

}  // namespace Tuning
}  // namespace sw
