#pragma once
#include "platform/core/object.h"

#include <memory>

namespace sw {

class Material;

/// The painting tool of the colour stage. Its paint colour is the main colour of one material of
/// the brush model (the bristles), so what the player sees is what the controller paints with.
class Brush : public Component {
 public:
  /// Authored in the brush template: the material whose "_Color" is the paint.
  std::shared_ptr<Material> _colorMaterial;

  /// The paint colour every controller uses.
  Color GetColor() const;
  void SetColor(const Color& color);
  const Color& DefaultColor() const { return _defaultColor; }

 protected:
  /// A brush put away hands its material back as it found it: a template may share one material
  /// between the brush and the skin's picture in the shop, which must not show the last paint.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color _defaultColor = Color::White();
};

}  // namespace sw
