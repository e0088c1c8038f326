/*
 * Saves a picture in two stages: Start settles the folder on the calling thread, then a job given
 * to the writer creates the file and passes the outcome to Answer.
 */
#include "platform/backends/desktop/desktop_picture_saver.h"

#include "platform/storage/new_picture_file.h"
#include "platform/storage/pictures_folder.h"

namespace sw {

DesktopPictureSaver::DesktopPictureSaver(std::filesystem::path folder, BackgroundFileWriter::Mode mode)
    : folder_(std::move(folder)), writer_(mode) {}

// A folder given to the constructor wins and is made absolute; otherwise an empty result means
// that no pictures folder was found, and Start turns that into an error.
std::filesystem::path DesktopPictureSaver::Folder() const {
  if (!folder_.empty()) return std::filesystem::absolute(folder_);
  const std::filesystem::path pictures = UserPicturesDir();
  return pictures.empty() ? pictures : pictures / FOLDER_NAME;
}

void DesktopPictureSaver::Start(Image picture, std::string stem, PictureSaved done) {
  // The folder is looked up here, on the main thread, where the settings it reads are read.
  const std::filesystem::path folder = Folder();
  if (folder.empty()) {
    SavedPicture result;
    result.error = "no home folder ($HOME) to find the pictures folder from";
    Answer(std::move(done), std::move(result));
    return;
  }
  const std::string shownFolder = ShownPath(folder);
  writer_.Do([this, folder, shownFolder, picture = std::move(picture), stem = std::move(stem),
              done = std::move(done)]() mutable {
    const NewPictureFile file = WriteNewPicture(folder, stem, picture);
    SavedPicture result;
    result.ok = file.ok;
    result.error = file.error;
    if (file.ok) {
      result.path = file.path.string();
      result.shownPath = shownFolder;
      // Adds the separator unless the folder already ends in one: "~/Pictures" and "a.png" give
      // "~/Pictures/a.png".
      if (!result.shownPath.empty() && result.shownPath.back() != '/') result.shownPath += '/';
      result.shownPath += file.path.filename().string();
    }
    Answer(std::move(done), std::move(result));
  });
}

void DesktopPictureSaver::Flush() { writer_.Flush(); }

}  // namespace sw
