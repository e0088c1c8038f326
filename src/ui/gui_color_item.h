#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace sw {

class Button;
class UIImage;

/// One button of the colour palette: shows a target colour and says when it is tapped.
class GUIColorItem : public Component {
 public:
  static inline Event<GUIColorItem*> OnCliked;

  // Layout.
  Ref<Button> _selectButton;
  Ref<UIImage> _image;
  float _defaultScale = 1.0f;
  float _activeScale = 1.25f;

  /// Takes the colour and shows it, opaque whatever alpha the target gave it.
  void Initialize(const Color& color);
  /// The selected item stands out at _activeScale, the others sit at _defaultScale.
  void SetState(bool isActive);
  const Color& GetColor() const { return _color; }
  bool IsSelected() const { return _isSelected; }

 protected:
  void OnEnable() override;

 private:
  Color _color = Color::White();
  bool _isSelected = false;
};

}  // namespace sw
