/*
 * Draws a texture or render target as a single quad over the rect, sampled through uvRect; without
 * a RectTransform it adds nothing.
 */
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_geometry.h"

namespace sw {

const Texture* RawImage::mainTexture() const {
  if (renderTexture) return renderTexture.get();
  return texture.get();
}

void RawImage::PopulateMesh(UIGeometry& out) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  out.AddQuad(r.min(), r.max(), uvRect.min(), uvRect.max(), DrawColor());
}

}  // namespace sw
