#include "ui/gui_color_item.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace sw {

void GUIColorItem::OnEnable() {
  if (Button* b = _selectButton.Get()) ListenWhileEnabled(b->onClick, [this] { OnCliked.Raise(this); });
}

void GUIColorItem::Initialize(const Color& color) {
  _color = color;
  if (UIImage* image = _image.Get()) image->color = Color(color.r, color.g, color.b, 1.0f);
}

void GUIColorItem::SetState(bool isActive) {
  _isSelected = isActive;
  const float s = isActive ? _activeScale : _defaultScale;
  transform()->SetLocalScale({s, s, s});
}

}  // namespace sw
