#pragma once
// The desktop keeps the game's pictures as PNG files in a folder of its own in the pictures folder.
// The encoding and the write are done on a file writer's thread, so a share costs its frame only
// the drawing of the picture.
#include "platform/services/picture_saver.h"
#include "platform/storage/background_file_writer.h"

#include <filesystem>

namespace sw {

class DesktopPictureSaver : public IPictureSaver {
 public:
  /// The folder in the user's pictures folder the game's pictures go to.
  static constexpr const char* FOLDER_NAME = "Spoolwright";

  /// folder: where the pictures go (made when the first one is saved); empty: FOLDER_NAME in the
  /// user's pictures folder, looked up at each save so a changed setting counts. mode: whether the
  /// writes go to a thread of their own (where the build may start one) or are done at once.
  explicit DesktopPictureSaver(std::filesystem::path folder = {},
                               BackgroundFileWriter::Mode mode = CAN_START_THREADS
                                                                     ? BackgroundFileWriter::Mode::OwnThread
                                                                     : BackgroundFileWriter::Mode::InPlace);

  void Flush() override;
  /// Where the next picture would go; empty when there is no home folder to find it from.
  std::filesystem::path Folder() const;

 protected:
  void Start(Image picture, std::string stem, PictureSaved done) override;

 private:
  std::filesystem::path folder_;
  // Last: destroyed first, so the saves it still holds are finished while the answers' list is there.
  BackgroundFileWriter writer_;
};

}  // namespace sw
