#pragma once
// Keeping a picture the game made for the player: a PNG in the pictures folder on the desktop, a
// download in a browser.
#include "platform/render/image.h"

#include <string>

namespace sw {

struct SavedPicture {
  bool ok = false;
  /// Where it went, for the player to read: the home folder shown as "~". Empty on failure.
  std::string shownPath;
  /// The file written (on the desktop), or the download's file name.
  std::string path;
  /// Why it failed, for the log.
  std::string error;
};

class IPictureSaver {
 public:
  virtual ~IPictureSaver() = default;
  /// stem is a name the game made (IsPictureStem); the saver adds ".png" and never replaces a
  /// picture that is there: a taken name gets a counter.
  virtual SavedPicture Save(const Image& picture, const std::string& stem) = 0;
};

/// Nowhere to keep pictures: every save fails, saying so. The default until a platform installs one.
class NullPictureSaver : public IPictureSaver {
 public:
  SavedPicture Save(const Image& picture, const std::string& stem) override;
};

}  // namespace sw
