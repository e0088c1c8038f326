#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// The canvases of one engine, in the order they were enabled.
struct CanvasRegistry {
  std::vector<Canvas*> enabled;
};

CanvasRegistry& Registry() { return Engine::Current().Module<CanvasRegistry>(); }

}  // namespace

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight, float match) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  if (match < 0) {
    // Tall phones keep the reference width; anything squatter than the reference keeps its height,
    // so a layout authored for 9:16 still fits on a 3:4 tablet.
    match = w / h > REFERENCE_WIDTH / REFERENCE_HEIGHT ? 1.0f : 0.0f;
  }
  // Blending in log space keeps a half-way setting symmetric: doubling either side scales the same.
  const float logWidth = std::log2(w / REFERENCE_WIDTH);
  const float logHeight = std::log2(h / REFERENCE_HEIGHT);
  const float t = Mathf::Clamp01(match);
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
  const int w = Screen::width(), h = Screen::height();
  ScaleMemo& m = scaleMemo_;
  if (m.width != w || m.height != h || m.match != matchWidthOrHeight)
    m = {w, h, matchWidthOrHeight, ScaleFactorFor(w, h, matchWidthOrHeight)};
  return m.scale;
}

// Rects remember whether their root has a canvas: tell them when that changes.
void Canvas::OnAttached() { RectTransform::InvalidateLayouts(); }
Canvas::~Canvas() { RectTransform::InvalidateLayouts(); }

Vector2 Canvas::CanvasSize() const {
  const float s = scaleFactor();
  return {static_cast<float>(std::max(Screen::width(), 0)) / s, static_cast<float>(std::max(Screen::height(), 0)) / s};
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !dynamic_cast<RectTransform*>(p);
}

Canvas* Canvas::RootCanvasOf(const Transform* t) {
  if (!t) return nullptr;
  for (;;) {
    auto* parent = t->parent() ? dynamic_cast<const RectTransform*>(t->parent()) : nullptr;
    if (!parent) break;
    t = parent;
  }
  return t->GetComponent<Canvas>();
}

void Canvas::OnEnable() { Registry().enabled.push_back(this); }

void Canvas::OnDisable() {
  auto& list = Registry().enabled;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out = Registry().enabled;
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out = ActiveCanvases();
  out.erase(std::remove_if(out.begin(), out.end(), [](Canvas* c) { return !c->isRootCanvas(); }), out.end());
  return out;
}

}  // namespace sw
