#pragma once
// Triangles of one graphic, in its rect's frame, before the UI renderer places them on screen.
#include "platform/render/ui_vertex.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>
#include <vector>

namespace sw {

class UIGeometry {
 public:
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }

  std::uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// An axis-aligned quad; nothing when it has no area.
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);
  /// Bounds of every vertex (all zero when there are none).
  Rect Bounds() const;
};

}  // namespace sw
