#pragma once
// A browser page keeps the game's pictures as downloads: the browser puts them where the player
// keeps downloads and gives a taken name a number of its own, so nothing is ever replaced.
#include "platform/services/picture_saver.h"

namespace sw {

/// A page has one thread: the picture is encoded and handed to the browser in place, and its
/// answer waits for the next Dispatch like a desktop one.
class WebPictureSaver : public IPictureSaver {
 protected:
  void Start(Image picture, std::string stem, PictureSaved done) override;
};

}  // namespace sw
