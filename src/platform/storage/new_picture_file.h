#pragma once
// A picture written as a new file beside the player's own: never over one that is there, never
// seen half written.
#include "platform/render/image.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

/// Names the game makes for its pictures: 1 to 64 of a-z, 0-9, '_' and '-', starting with a letter
/// or digit. Stored text (a record's name, a skin's id) never becomes a file name on its own.
bool IsPictureStem(std::string_view stem);

/// The name of the n-th try for a stem: "stem.png" for 1, "stem_2.png", "stem_3.png", ... after it.
std::string PictureFileName(std::string_view stem, int attempt);

struct NewPictureFile {
  bool ok = false;
  /// The file written; empty on failure.
  std::filesystem::path path;
  /// Why it failed, for the log.
  std::string error;
};

/// Writes the picture as a PNG under folder (made if missing) with the first free name of
/// PictureFileName(stem, 1, 2, ...). The bytes go to a hidden temporary file in the folder first and
/// are flushed to the disk; the file then gets its name only if no file has it (a hard link, which
/// refuses an existing name), so a file that is there, even one made meanwhile, is never replaced
/// and a failure leaves no half picture behind.
NewPictureFile WriteNewPicture(const std::filesystem::path& folder, std::string_view stem, const Image& picture);

}  // namespace sw
