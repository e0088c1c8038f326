#include "platform/ui/rect_transform.h"

#include "platform/core/assert.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Bumped by every change that can move a rect (fields, scale, rotation, re-parenting). Layouts
// compare it instead of walking their subtree on each change; screen and scaler changes are
// caught by comparing the root's size.
std::uint64_t g_layoutVersion = 1;
std::uint64_t g_layoutStamp = 0;

glm::mat3 Translation(Vector2 t) {
  glm::mat3 m(1);
  m[2] = glm::vec3(t, 1);
  return m;
}

// Rotation and scale of the transform as they show in the canvas plane: a turn about Y narrows
// the rect like a card flip, a turn about Z spins it.
glm::mat3 RotationScale(const Transform& t) {
  glm::mat3 r = glm::mat3_cast(t.localRotation());
  const Vector3& s = t.localScale();
  glm::mat3 m(1);
  m[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0);
  m[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0);
  return m;
}

Vector2 Apply(const glm::mat3& m, Vector2 p) { return Vector2(m * glm::vec3(p, 1)); }

Rect Bounds(const glm::mat3& m, const Rect& r) {
  Vector2 corners[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x + r.width, r.y}), Apply(m, {r.x, r.y + r.height}),
                        Apply(m, {r.x + r.width, r.y + r.height})};
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The canvas size a root rect fills: its own canvas's, or the screen's at the automatic factor.
Vector2 RootSize(const Canvas* canvas) {
  if (canvas) return canvas->CanvasSize();
  const int w = Screen::width(), h = Screen::height();
  const float s = Canvas::ScaleFactorFor(w, h);
  return {static_cast<float>(std::max(w, 0)) / s, static_cast<float>(std::max(h, 0)) / s};
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  MarkDirty();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  MarkDirty();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  MarkDirty();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot stays where it was; the anchored position is what puts the insets at the edges.
  anchoredPosition_ = Vector2(left, bottom) + pivot_ * sizeDelta_;
  MarkDirty();
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 offset) {
  anchorMin_ = anchor;
  anchorMax_ = anchor;
  pivot_ = anchor;
  sizeDelta_ = size;
  anchoredPosition_ = offset;
  MarkDirty();
}

void RectTransform::OnTransformChanged() { ++g_layoutVersion; }

void RectTransform::InvalidateLayouts() { ++g_layoutVersion; }

RectTransform* RectTransform::ParentRect() const { return parent() ? dynamic_cast<RectTransform*>(parent()) : nullptr; }

const RectTransform::Layout& RectTransform::CurrentLayout() const {
  const bool structureKnown = layout_.version == g_layoutVersion;
  if (!structureKnown) {
    layout_.parentRect = ParentRect();
    layout_.ownCanvas = layout_.parentRect ? nullptr : GetComponent<Canvas>();
  }
  if (!layout_.parentRect) {
    const Vector2 rootSize = RootSize(layout_.ownCanvas);
    if (structureKnown && layout_.rootSize == rootSize) return layout_;
    layout_.rootSize = rootSize;
    layout_.rootCanvas = layout_.ownCanvas;
    if (layout_.ownCanvas) {
      // A root canvas spans the screen from its bottom-left corner; its own anchors and scale do not apply.
      layout_.size = rootSize;
      layout_.toCanvas = Translation(pivot_ * rootSize);
    } else {
      // A rect with no canvas above it lays out in the screen's canvas rect.
      const Vector2 lo = anchorMin_ * rootSize, hi = anchorMax_ * rootSize;
      layout_.size = (anchorMax_ - anchorMin_) * rootSize + sizeDelta_;
      layout_.toCanvas = Translation(lo + (hi - lo) * pivot_ + anchoredPosition_) * RotationScale(*this);
    }
    layout_.parentStamp = 0;
  } else {
    const RectTransform& parentRect = *layout_.parentRect;
    const Layout& p = parentRect.CurrentLayout();
    if (structureKnown && layout_.parentStamp == p.stamp) return layout_;
    const Vector2 parentMin = -parentRect.pivot_ * p.size;
    const Vector2 lo = parentMin + anchorMin_ * p.size, hi = parentMin + anchorMax_ * p.size;
    layout_.size = (anchorMax_ - anchorMin_) * p.size + sizeDelta_;
    layout_.toCanvas = p.toCanvas * Translation(lo + (hi - lo) * pivot_ + anchoredPosition_) * RotationScale(*this);
    layout_.parentStamp = p.stamp;
    layout_.rootCanvas = p.rootCanvas;
    layout_.rootSize = Vector2(-1);
  }
  layout_.version = g_layoutVersion;
  layout_.stamp = ++g_layoutStamp;
  return layout_;
}

Rect RectTransform::rect() const {
  const Vector2 size = CurrentLayout().size;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

const glm::mat3& RectTransform::LocalToCanvasMatrix() const { return CurrentLayout().toCanvas; }

float RectTransform::CanvasScaleFactor() const {
  if (const Canvas* canvas = CurrentLayout().rootCanvas) return canvas->scaleFactor();
  return Canvas::ScaleFactorFor(Screen::width(), Screen::height());
}

glm::mat3 RectTransform::LocalToScreenMatrix() const {
  const float s = CanvasScaleFactor();
  glm::mat3 scale(1);
  scale[0][0] = s;
  scale[1][1] = s;
  return scale * LocalToCanvasMatrix();
}

Rect RectTransform::CanvasRect() const { return Bounds(LocalToCanvasMatrix(), rect()); }

Rect RectTransform::ScreenRect() const { return Bounds(LocalToScreenMatrix(), rect()); }

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  const glm::mat3 m = LocalToScreenMatrix();
  // A rect squashed to nothing (scale 0 mid-animation, a card flip's edge) has no inside.
  if (std::abs(glm::determinant(m)) < 1e-12f) return std::nullopt;
  return Apply(glm::inverse(m), screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const std::optional<Vector2> local = ScreenToLocalPoint(screenPoint);
  return local && rect().Contains(*local);
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
  return GameObject::CreateWith<RectTransform>(std::move(name), parent);
}

GameObject* InstantiateUI(const Prefab& prefab, Transform* parent) {
  SW_ASSERT(prefab.build, "InstantiateUI: template '{}' has no builder", prefab.name);
  if (!prefab.build) return nullptr;
  BuildScope scope;
  GameObject* root = CreateUIObject(prefab.name, parent);
  prefab.build(*root);
  return root;
}

}  // namespace sw
