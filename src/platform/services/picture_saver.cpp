#include "platform/services/picture_saver.h"

namespace sw {

SavedPicture NullPictureSaver::Save(const Image&, const std::string& stem) {
  SavedPicture result;
  result.error = "no place to keep pictures on this device (" + stem + " not saved)";
  return result;
}

}  // namespace sw
