#pragma once
// The colour symbols' pictures: white glyphs on transparent, drawn by code like the icons, for the
// palette's buttons (sprites), the rings (a material per symbol) and the settings row.
#include "platform/render/image.h"
#include "stages/colour_symbol.h"

#include <memory>

namespace sw {

class Material;
struct Sprite;

class ColourSymbolArt {
 public:
  /// The glyph filling a square of size pixels, less a margin that keeps its edge ramp inside.
  static Image Glyph(const ColourMark& mark, int size);
  /// Three of the symbols side by side: the settings row's icon.
  static Image SettingIcon(int size);

  static std::shared_ptr<Sprite> GlyphSprite(const ColourMark& mark);
  static std::shared_ptr<Sprite> SettingIconSprite();
  /// An unlit, alpha-blended, two-sided material showing the glyph; its _Color is the ink.
  static std::shared_ptr<Material> GlyphMaterial(const ColourMark& mark);
};

}  // namespace sw
