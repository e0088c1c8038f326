#include "platform/backends/desktop/desktop_picture_saver.h"

#include "platform/core/log.h"
#include "platform/storage/new_picture_file.h"
#include "platform/storage/pictures_folder.h"

namespace sw {

DesktopPictureSaver::DesktopPictureSaver(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path DesktopPictureSaver::Folder() const {
  if (!folder_.empty()) return std::filesystem::absolute(folder_);
  const std::filesystem::path pictures = UserPicturesDir();
  return pictures.empty() ? pictures : pictures / FOLDER_NAME;
}

SavedPicture DesktopPictureSaver::Save(const Image& picture, const std::string& stem) {
  SavedPicture result;
  const std::filesystem::path folder = Folder();
  if (folder.empty()) {
    result.error = "no home folder ($HOME) to find the pictures folder from";
  } else {
    const NewPictureFile file = WriteNewPicture(folder, stem, picture);
    result.ok = file.ok;
    result.error = file.error;
    if (file.ok) {
      result.path = file.path.string();
      result.shownPath = ShownPath(file.path);
    }
  }
  if (result.ok)
    Log::Info("Picture saved: {}", result.path);
  else
    Log::Error("Picture not saved: {}", result.error);
  return result;
}

}  // namespace sw
