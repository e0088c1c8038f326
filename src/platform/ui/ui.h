#pragma once
// Settings of the UI layer as a whole.
#include <memory>

namespace sw {

class Font;

class UI {
 public:
  /// The font of every Text that names none; the app sets it once, with the shipped TTF, before
  /// the first frame. Texts draw nothing while there is none.
  static void SetDefaultFont(std::shared_ptr<Font> font);
  static const std::shared_ptr<Font>& DefaultFont();
};

}  // namespace sw
