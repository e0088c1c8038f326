#pragma once
// Copies of a vector with one component replaced; the argument is left as it was.
#include "platform/core/math.h"

namespace sw::VectorExtentions {

constexpr Vector3 SetX(Vector3 vector, float x) {
  vector.x = x;
  return vector;
}
constexpr Vector3 SetY(Vector3 vector, float y) {
  vector.y = y;
  return vector;
}
constexpr Vector3 SetZ(Vector3 vector, float z) {
  vector.z = z;
  return vector;
}
constexpr Vector2 SetX(Vector2 vector, float x) {
  vector.x = x;
  return vector;
}
constexpr Vector2 SetY(Vector2 vector, float y) {
  vector.y = y;
  return vector;
}

}  // namespace sw::VectorExtentions
