#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "stages/colour_symbol.h"

#include <array>
#include <memory>

namespace sw {

class Button;
class UIImage;
struct Sprite;

/// One button of the colour palette: shows a target colour and says when it is tapped.
class GUIColorItem : public Component {
 public:
  static inline Event<GUIColorItem*> OnCliked;

  // Layout.
  Ref<Button> _selectButton;
  Ref<UIImage> _image;
  float _defaultScale = 1.0f;
  float _activeScale = 1.25f;
  /// The colour's symbol, over the swatch, while the player has the colour symbols on.
  Ref<UIImage> _symbolImage;
  /// Indexed by ColourMarkIndex.
  std::array<std::shared_ptr<Sprite>, COLOUR_MARK_COUNT> _symbolSprites;

  /// Takes the colour and shows it, opaque whatever alpha the target gave it, with its symbol
  /// when the symbols are on.
  void Initialize(const Color& color);
  /// How the colour's symbol is drawn in this level (the palette ranks shades of one family).
  void SetShade(ColourShade shade);
  /// The selected item stands out at _activeScale, the others sit at _defaultScale.
  void SetState(bool isActive);
  const Color& GetColor() const { return _color; }
  bool IsSelected() const { return _isSelected; }
  ColourMark Mark() const { return {ColourSymbolFor(_color), _shade}; }
  bool IsSymbolShown() const;

 protected:
  void OnEnable() override;

 private:
  void RefreshSymbol();

  Color _color = Color::White();
  bool _isSelected = false;
  ColourShade _shade = ColourShade::Solid;
};

}  // namespace sw
