#pragma once
// The desktop keeps the game's pictures as PNG files in a folder of its own in the pictures folder.
#include "platform/services/picture_saver.h"

#include <filesystem>

namespace sw {

class DesktopPictureSaver : public IPictureSaver {
 public:
  /// The folder in the user's pictures folder the game's pictures go to.
  static constexpr const char* FOLDER_NAME = "Spoolwright";

  /// folder: where the pictures go (made when the first one is saved); empty: FOLDER_NAME in the
  /// user's pictures folder, looked up at each save so a changed setting counts.
  explicit DesktopPictureSaver(std::filesystem::path folder = {});

  SavedPicture Save(const Image& picture, const std::string& stem) override;
  /// Where the next picture would go; empty when there is no home folder to find it from.
  std::filesystem::path Folder() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace sw
