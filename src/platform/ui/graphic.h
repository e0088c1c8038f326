#pragma once
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

#include <memory>

namespace sw {

class Texture;
class Texture2D;
class UIGeometry;

/// A region of a texture with 9-slice borders (left, bottom, right, top) in texture pixels.
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;          // in texture pixels
  Vector4 border{0};  // l, b, r, t
  /// Texture pixels per canvas unit for sliced borders (2 draws the borders at half size).
  float pixelsPerUnit = 1.0f;
};

/// Anything the UI draws; raycastTarget makes it catch pointers.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Multiplies into the colour of this graphic and its children (fades of whole panels).
  float alpha = 1.0f;
  /// Set by controls at run time (press darkening, greyed-out look), on top of the authored colour.
  Color tint = Color::White();
  RectTransform* rectTransform() const;

  /// color × tint: what the vertices get before the fades of the parents.
  Color DrawColor() const;
  /// alpha of this graphic × every enabled Graphic and CanvasGroup on its parents (and other
  /// graphics on its object).
  float InheritedAlpha() const;

  /// This graphic's triangles in rect()'s frame (canvas units, pivot at the origin), coloured with
  /// DrawColor(). The default is one quad over the rect.
  virtual void PopulateMesh(UIGeometry& out);
  /// What the triangles sample; null draws them untextured.
  virtual const Texture* mainTexture() const { return nullptr; }

 private:
  // An object keeps its transform for life, so the cast is done once.
  mutable RectTransform* rectTransform_ = nullptr;
  mutable bool rectTransformKnown_ = false;
};

class UIImage : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  /// Shown instead of sprite while set.
  std::shared_ptr<Sprite> overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left; Vertical: 0 bottom; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  void PopulateMesh(UIGeometry& out) override;
  const Texture* mainTexture() const override;

 private:
  void AddSimple(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const;
  void AddSliced(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const;
  void AddFilled(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const;
  /// The rect narrowed to the sprite's aspect when preserveAspect asks for it.
  Rect DrawRect(const Rect& r) const;
};

class RenderTexture;

/// A texture (or a render target) shown as it is, e.g. the target picture.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  Rect uvRect{0, 0, 1, 1};

  void PopulateMesh(UIGeometry& out) override;
  /// The render texture when set, else the texture.
  const Texture* mainTexture() const override;
};

}  // namespace sw
