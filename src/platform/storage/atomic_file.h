#pragma once
// Whole-file replacement that a crash cannot tear: the bytes go to a temporary file next to the
// target, are flushed to the disk, and only then renamed over it. A reader sees the old file or
// the new one, never a mix; a stale temporary file from a crash is simply overwritten next time.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace sw {

class AtomicFile {
 public:
  /// The temporary file is "<file><TEMP_SUFFIX>" in the same folder, as rename only stays atomic
  /// within one file system.
  static constexpr std::string_view TEMP_SUFFIX = ".tmp";

  /// Throws RecordError when any step fails; the temporary file is closed and removed first, and
  /// the old file is left as it was.
  static void Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
};

}  // namespace sw
