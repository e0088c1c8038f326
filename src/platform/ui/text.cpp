/*
 * Turns a label's string into glyph quads in its rect's frame. PopulateMesh takes the quads from
 * Layout, which rebuilds them only when an input in its key differs, and emits them once for the
 * shadow and once for the text. Layout, measuring and atlas lookup share activeFont, so they agree
 * on the font.
 */
#include "platform/ui/text.h"

#include "platform/core/log.h"
#include "platform/render/texture_2d.h"
#include "platform/text/font.h"
#include "platform/ui/font_texture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_geometry.h"

#include <algorithm>

namespace sw {

namespace {

// Settings half of the cache test in Layout. A field left out here could change without the label
// being laid out again.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.size == b.size && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
         a.wrap == b.wrap && a.bestFit == b.bestFit && a.minFontSize == b.minFontSize && a.maxFontSize == b.maxFontSize;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

std::shared_ptr<Font> Text::activeFont() const { return font ? font : UI::DefaultFont(); }

TextSettings Text::CurrentSettings(Vector2 size) const {
  TextSettings s;
  s.fontSize = fontSize;
  s.size = size;
  // The cast carries the number across, so both enums must list their values in the same order.
  s.alignment = static_cast<TextAlignment>(alignment);
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.bestFit = bestFit;
  // fontSize is the upper limit, so the minimum is held to it: with fontSize 16 and minFontSize 20
  // both ends become 16 and the range never inverts.
  s.minFontSize = std::min(minFontSize, fontSize);
  s.maxFontSize = fontSize;
  return s;
}

const TextLayout& Text::Layout() {
  const std::shared_ptr<Font> f = activeFont();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) {
    layout_ = TextLayout{};
    // Dropping the key forces a fresh build once a font and a rect are there again.
    layoutKey_.reset();
    return layout_;
  }
  const TextSettings settings = CurrentSettings(rt->rect().size());
  // The atlas version matters too: another label's new glyphs can grow the atlas and move our UVs.
  if (layoutKey_ && layoutKey_->font == f.get() && layoutKey_->atlasVersion == f->atlasVersion() &&
      layoutKey_->text == text_ && SameSettings(layoutKey_->settings, settings))
    return layout_;
  layout_ = TextLayout::Build(*f, text_, settings);
  // The version is read after Build, which can itself add glyphs to the atlas; an earlier reading
  // could miss the match on the next call.
  layoutKey_ = LayoutKey{text_, f.get(), f->atlasVersion(), settings};
  return layout_;
}

Vector2 Text::PreferredSize() {
  const std::shared_ptr<Font> f = activeFont();
  return f ? TextLayout::PreferredSize(*f, text_, fontSize, lineSpacing) : Vector2(0);
}

void Text::PopulateMesh(UIGeometry& out) {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  if (!activeFont()) {
    // Once is enough: every label of every frame would repeat it.
    static bool told = false;
    if (!told) Log::Error("Text '{}': no font and no default font (UI::SetDefaultFont); labels stay blank", name());
    told = true;
    return;
  }
  const TextLayout& layout = Layout();
  if (layout.quads.empty()) return;
  // The layout's origin is the rect's bottom-left corner.
  const Vector2 origin = rt->rect().min();
  auto emit = [&](Vector2 offset, const Color& c) {
    for (const GlyphQuad& q : layout.quads)
      out.AddQuad(origin + offset + q.min, origin + offset + q.max, q.uvMin, q.uvMax, c);
  };
  // The shadow goes in first so that the glyphs blend over it. It fades with the tint: alpha 0.5
  // under a tint alpha of 0.5 gives 0.25.
  if (shadowColor.a > 0) emit(shadowOffset, Multiply(shadowColor, tint));
  emit(Vector2(0), DrawColor());
}

const Texture* Text::mainTexture() const { return FontTexture::For(activeFont()); }

}  // namespace sw
