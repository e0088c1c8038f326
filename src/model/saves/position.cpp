/*
 * Copies a vector into its stored form and back, component by component.
 */
#include "model/saves/position.h"

namespace sw {

Position::Position(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}

Vector3 Position::ToVector3() const { return Vector3(x, y, z); }

}  // namespace sw
