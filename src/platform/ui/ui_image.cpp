#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

struct SpriteUv {
  Vector2 min{0, 0};
  Vector2 max{1, 1};
  Vector2 texelSize{0, 0};  // uv per texture pixel; zero without a texture
  Vector2 pixelSize{0, 0};  // the sprite's size in texture pixels
};

SpriteUv UvOf(const Sprite* sprite) {
  SpriteUv uv;
  if (!sprite) return uv;
  const Texture2D* tex = sprite->texture.get();
  Vector2 texSize = tex ? Vector2(tex->Width(), tex->Height()) : Vector2(0);
  Rect r = sprite->rect;
  // A sprite without a rect shows its whole texture.
  if (r.width <= 0 || r.height <= 0) r = {0, 0, texSize.x, texSize.y};
  uv.pixelSize = r.size();
  if (texSize.x <= 0 || texSize.y <= 0) return uv;
  uv.texelSize = 1.0f / texSize;
  uv.min = r.min() * uv.texelSize;
  uv.max = r.max() * uv.texelSize;
  return uv;
}

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return a + (b - a) * t; }

// Where a ray from the centre at `angle` leaves the square [-1, 1]²; the rect is that square
// stretched, so equal fill steps sweep equal angles of the square whatever the rect's aspect.
Vector2 SquareEdge(float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

const Texture* UIImage::mainTexture() const {
  const auto& s = activeSprite();
  return s ? s->texture.get() : nullptr;
}

Rect UIImage::DrawRect(const Rect& r) const {
  const auto& s = activeSprite();
  if (!preserveAspect || !s || r.width <= 0 || r.height <= 0) return r;
  const Vector2 px = UvOf(s.get()).pixelSize;
  if (px.x <= 0 || px.y <= 0) return r;
  const Vector2 pivot = rectTransform()->pivot();
  const float spriteAspect = px.x / px.y;
  Rect out = r;
  // Shrink one side to the sprite's aspect, keeping the pivot where it was in the rect.
  if (spriteAspect > r.width / r.height) {
    out.height = r.width / spriteAspect;
    out.y += (r.height - out.height) * pivot.y;
  } else {
    out.width = r.height * spriteAspect;
    out.x += (r.width - out.width) * pivot.x;
  }
  return out;
}

void UIImage::PopulateMesh(UIGeometry& out) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Sprite* s = activeSprite().get();
  const SpriteUv uv = UvOf(s);
  const Color c = DrawColor();
  const Rect r = rt->rect();
  switch (type) {
    case Type::Simple: AddSimple(out, DrawRect(r), uv.min, uv.max, c); break;
    case Type::Sliced: AddSliced(out, r, uv.min, uv.max, c); break;
    case Type::Filled: AddFilled(out, DrawRect(r), uv.min, uv.max, c); break;
  }
}

void UIImage::AddSimple(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const {
  out.AddQuad(r.min(), r.max(), uvMin, uvMax, c);
}

void UIImage::AddSliced(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const {
  const Sprite* s = activeSprite().get();
  const SpriteUv uv = UvOf(s);
  if (!s || s->border == Vector4(0) || uv.texelSize == Vector2(0)) {
    AddSimple(out, r, uvMin, uvMax, c);
    return;
  }
  const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 1.0f;
  // Borders in canvas units: left, bottom, right, top.
  Vector4 b = s->border / ppu;
  // A rect narrower than its two borders squeezes them in proportion rather than overlapping them.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const std::array<float, 4> xs = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const std::array<float, 4> ys = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const Vector4 ub = s->border * Vector4(uv.texelSize.x, uv.texelSize.y, uv.texelSize.x, uv.texelSize.y);
  const std::array<float, 4> us = {uvMin.x, uvMin.x + ub.x, uvMax.x - ub.z, uvMax.x};
  const std::array<float, 4> vs = {uvMin.y, uvMin.y + ub.y, uvMax.y - ub.w, uvMax.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      out.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
}

void UIImage::AddFilled(UIGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c) const {
  const float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
  auto uvAt = [&](Vector2 p) { return Lerp2(uvMin, uvMax, (p - r.min()) / r.size()); };

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vector2 lo = r.min(), hi = r.max();
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float extent = (hi[axis] - lo[axis]) * amount;
    if (fillOrigin == 1)
      lo[axis] = hi[axis] - extent;
    else
      hi[axis] = lo[axis] + extent;
    out.AddQuad(lo, hi, uvAt(lo), uvAt(hi), c);
    return;
  }

  // Radial: a fan from the centre over the swept part of the rect's outline.
  const float startAngles[4] = {-0.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI, Mathf::PI};  // bottom, right, top, left
  const float start = startAngles[Mathf::Clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;  // y is up, so clockwise turns the angle down
  const float sweep = 2.0f * Mathf::PI * amount;
  const Vector2 centre = r.center(), half = r.size() * 0.5f;
  auto pointAt = [&](Vector2 square) { return centre + square * half; };

  // Corners the sweep passes, by how far along the sweep they lie.
  std::array<std::pair<float, Vector2>, 4> corners;
  int cornerCount = 0;
  for (int k = 0; k < 4; ++k) {
    const float angle = 0.25f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(k);
    float along = std::fmod(dir * (angle - start), 2.0f * Mathf::PI);
    if (along < 0) along += 2.0f * Mathf::PI;
    if (along > 1e-5f && along < sweep - 1e-5f)
      corners[cornerCount++] = {along, Vector2(std::cos(angle) > 0 ? 1 : -1, std::sin(angle) > 0 ? 1 : -1)};
  }
  // At most four: an insertion sort. (std::sort's branch for long ranges, never taken here, made
  // GCC warn of a read past the array in release builds.)
  for (int i = 1; i < cornerCount; ++i)
    for (int j = i; j > 0 && corners[j].first < corners[j - 1].first; --j) std::swap(corners[j], corners[j - 1]);

  const std::uint32_t centreIndex = out.AddVertex(centre, uvAt(centre), c);
  auto add = [&](Vector2 square) {
    const Vector2 p = pointAt(square);
    return out.AddVertex(p, uvAt(p), c);
  };
  std::uint32_t previous = add(SquareEdge(start));
  for (int i = 0; i < cornerCount; ++i) {
    const std::uint32_t next = add(corners[i].second);
    out.AddTriangle(centreIndex, previous, next);
    previous = next;
  }
  const std::uint32_t last = add(SquareEdge(start + dir * sweep));
  out.AddTriangle(centreIndex, previous, last);
}

}  // namespace sw
