#include "platform/ui/ui.h"

#include "platform/text/font.h"

namespace sw {

namespace {
// A loaded font is an asset, not engine state: it outlives engines (tests make one per case).
std::shared_ptr<Font>& DefaultFontSlot() {
  static std::shared_ptr<Font> font;
  return font;
}
}  // namespace

void UI::SetDefaultFont(std::shared_ptr<Font> font) { DefaultFontSlot() = std::move(font); }

const std::shared_ptr<Font>& UI::DefaultFont() { return DefaultFontSlot(); }

}  // namespace sw
