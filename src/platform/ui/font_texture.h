#pragma once
// The texture a font's glyph atlas is drawn from, kept in step with the atlas as glyphs are added.
#include <memory>

namespace sw {

class Font;
class Texture2D;

class FontTexture {
 public:
  /// The atlas of `font` as a texture (null for no font). Re-copied when the atlas has changed.
  static const Texture2D* For(const std::shared_ptr<Font>& font);
};

}  // namespace sw
