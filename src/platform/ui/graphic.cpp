/*
 * Gives graphics their cached rect lookup, tinted colour, fade gathered up the parents, and a
 * default quad over the rect.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_geometry.h"

namespace sw {

RectTransform* Graphic::rectTransform() const {
  // The flag, not the pointer, records that the cast was done, so a null result is remembered too;
  // without a game object nothing is cached yet.
  if (!rectTransformKnown_ && gameObject()) {
    rectTransform_ = dynamic_cast<RectTransform*>(transform());
    rectTransformKnown_ = true;
  }
  return rectTransform_;
}

Color Graphic::DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

// Starts at this object, so an alpha of 0.5 under a group at 0.5 gives 0.25.
float Graphic::InheritedAlpha() const {
  float a = 1.0f;
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      if (!c->enabled()) continue;
      if (auto* g = dynamic_cast<const Graphic*>(c.get()))
        a *= g->alpha;
      else if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
        a *= group->alpha;
    }
  }
  return a;
}

void Graphic::PopulateMesh(UIGeometry& out) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  out.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, DrawColor());
}

}  // namespace sw
