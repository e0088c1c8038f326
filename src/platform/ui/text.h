#pragma once
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sw {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// A label. Not a raycast target unless asked.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }

  std::shared_ptr<Font> font;  // null: the UI layer's default font
  float fontSize = 64;         // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;
  float minFontSize = 20;
  float lineSpacing = 1.0f;
  /// Soft drop shadow under the glyphs (offset in canvas units, transparent colour = none).
  Color shadowColor = Color::Clear();
  Vector2 shadowOffset{0, -6};

  /// The font drawn with: font, or the UI layer's default (null when neither is set).
  std::shared_ptr<Font> activeFont() const;
  /// The glyphs placed in the current rect; laid out again only when the text, the settings, the
  /// rect or the font's atlas changed.
  const TextLayout& Layout();
  /// Width and height the text wants at fontSize, one line per paragraph.
  Vector2 PreferredSize();

  void PopulateMesh(UIGeometry& out) override;
  /// The font's atlas (call after PopulateMesh, which may add glyphs to it).
  const Texture* mainTexture() const override;

 private:
  struct LayoutKey {
    std::string text;
    const Font* font = nullptr;
    std::uint32_t atlasVersion = 0;
    TextSettings settings;
  };
  TextSettings CurrentSettings(Vector2 size) const;

  std::string text_;
  TextLayout layout_;
  std::optional<LayoutKey> layoutKey_;
};

}  // namespace sw
