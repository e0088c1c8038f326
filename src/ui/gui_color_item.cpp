/*
 * Keeps a palette button's swatch, scale and symbol in step with its colour, shade, selection and
 * the saved symbols setting. Changes to the colour, shade or setting all end in RefreshSymbol,
 * which works from the current fields, so Initialize and SetShade may come in either order.
 */
#include "ui/gui_color_item.h"

#include "model/saves/saves.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace sw {

void GUIColorItem::OnEnable() {
  if (Button* b = _selectButton.Get()) ListenWhileEnabled(b->onClick, [this] { OnCliked.Raise(this); });
  ListenWhileEnabled(Saves::IsColourSymbols().OnValueChanged, [this](int) { RefreshSymbol(); });
  // A setting changed while the item was disabled is picked up here.
  RefreshSymbol();
}

void GUIColorItem::Initialize(const Color& color) {
  _color = color;
  if (UIImage* image = _image.Get()) image->color = Color(color.r, color.g, color.b, 1.0f);
  RefreshSymbol();
}

void GUIColorItem::SetShade(ColourShade shade) {
  _shade = shade;
  RefreshSymbol();
}

void GUIColorItem::SetState(bool isActive) {
  _isSelected = isActive;
  const float s = isActive ? _activeScale : _defaultScale;
  transform()->SetLocalScale({s, s, s});
}

bool GUIColorItem::IsSymbolShown() const {
  const UIImage* image = _symbolImage.Get();
  return image && image->gameObject()->activeSelf() && image->sprite;
}

void GUIColorItem::RefreshSymbol() {
  UIImage* image = _symbolImage.Get();
  if (!image) return;
  const bool on = Saves::IsColourSymbols().Value() > 0;
  if (on) {
    image->sprite = _symbolSprites[static_cast<std::size_t>(ColourMarkIndex(Mark()))];
    image->color = ColourSymbolInk(_color);
  }
  // Switching off only hides the image; its last sprite stays assigned.
  image->gameObject()->SetActive(on);
}

}  // namespace sw
