#pragma once
#include "platform/text/font.h"

#include <memory>
#include <string>

namespace sw::test {

/// The game's bold face, loaded once for the whole run (rasterising the atlas is the slow part).
inline std::shared_ptr<Font> GameFont() {
  static std::shared_ptr<Font> font = Font::LoadFile(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
  return font;
}

}  // namespace sw::test
