/*
 * Holds three floats that travel in saved records, converting to and from the engine's vector only
 * when asked explicitly. Equality is exact, with no tolerance.
 */
#pragma once
// A point inside stored records.
#include "platform/core/math.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct Position {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Position() = default;
  Position(float px, float py, float pz) : x(px), y(py), z(pz) {}
  explicit Position(const Vector3& v);
  Vector3 ToVector3() const;

  bool operator==(const Position&) const = default;
  SW_RECORD_FIELDS(x, y, z)
};

}  // namespace sw
