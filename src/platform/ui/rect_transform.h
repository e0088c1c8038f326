#pragma once
// Layout rectangles of the UI, in canvas units (the canvas is 1440 wide at the reference scale,
// origin bottom-left, y up). A rect is placed in its parent's rect by anchors, pivot,
// anchored position and size delta.
#include "platform/core/object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sw {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  /// Stretch to fill the parent, with insets (left, bottom, right, top) in canvas units.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  /// Anchor at one point of the parent (0..1 each) with a fixed size; the pivot follows the anchor.
  void Place(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0});

  /// This rect in its own local frame (pivot at the origin), like a layout engine reports it.
  Rect rect() const;
  /// The rect in canvas units (the root canvas's frame), after the local scale of it and its parents.
  Rect CanvasRect() const;
  /// The rect in screen pixels (origin bottom-left).
  Rect ScreenRect() const;

  /// Maps points of rect()'s frame to canvas units: pivot placement, then the local rotation and
  /// scale of this object and its parents, each around its own pivot.
  const glm::mat3& LocalToCanvasMatrix() const;
  /// The same to screen pixels.
  glm::mat3 LocalToScreenMatrix() const;
  /// Canvas units to pixels of the canvas this rect belongs to (the automatic factor when there is none).
  float CanvasScaleFactor() const;
  /// A screen point (pixels) in rect()'s frame; none while the rect is scaled to nothing.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;
  /// Whether a screen point lies on the rect as drawn (rotation and scale included).
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// Forgets every cached layout; for changes the rects cannot see themselves (a canvas added or removed).
  static void InvalidateLayouts();

 protected:
  void OnTransformChanged() override;

 private:
  // Derived from the fields below and the parent's layout; recomputed lazily when anything moved.
  struct Layout {
    Vector2 size{0};
    glm::mat3 toCanvas{1};
    std::uint64_t version = 0;  // global layout version it was computed at
    std::uint64_t stamp = 0;    // unique per computation, so children can tell theirs is stale
    std::uint64_t parentStamp = 0;
    Vector2 rootSize{-1};
    // The tree around this rect, looked up again only when the version moves on.
    const RectTransform* parentRect = nullptr;
    const Canvas* ownCanvas = nullptr;   // on this rect, when it is a root
    const Canvas* rootCanvas = nullptr;  // at the root of this rect's tree
  };
  const Layout& CurrentLayout() const;
  RectTransform* ParentRect() const;

  mutable Layout layout_;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
};

/// A new UI object (with a RectTransform) under parent.
GameObject* CreateUIObject(std::string name, Transform* parent);
/// Instantiate for templates of the UI: the copy's root is a layout rectangle, as its builder
/// expects (Instantiate gives a plain transform).
GameObject* InstantiateUI(const Prefab& prefab, Transform* parent);

}  // namespace sw
