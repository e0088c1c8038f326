/*
 * Collects one graphic's vertices and the triangle indices into them; quads are built from the two
 * simpler adders.
 */
#include "platform/ui/ui_geometry.h"

namespace sw {

std::uint32_t UIGeometry::AddVertex(Vector2 position, Vector2 uv, const Color& color) {
  vertices.push_back(UIVertex{position, uv, color});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UIGeometry::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void UIGeometry::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color) {
  // Written as negated comparisons so that NaN corners are rejected along with empty or inverted
  // ones.
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  const std::uint32_t a = AddVertex(min, uvMin, color);
  const std::uint32_t b = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
  const std::uint32_t c = AddVertex(max, uvMax, color);
  const std::uint32_t d = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
  // Both triangles share the diagonal from a to c and wind counter-clockwise with y up.
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

Rect UIGeometry::Bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the bounds.
  Vector2 lo = vertices.front().position, hi = lo;
  for (const UIVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace sw
