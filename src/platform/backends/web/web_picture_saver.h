#pragma once
// A browser page keeps the game's pictures as downloads: the browser puts them where the player
// keeps downloads and gives a taken name a number of its own, so nothing is ever replaced.
#include "platform/services/picture_saver.h"

namespace sw {

class WebPictureSaver : public IPictureSaver {
 public:
  SavedPicture Save(const Image& picture, const std::string& stem) override;
};

}  // namespace sw
