#pragma once
// A colour inside stored records: red, green and blue only, since every stored colour is opaque.
#include "platform/core/math.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct CustomColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  CustomColor() = default;
  CustomColor(float red, float green, float blue) : r(red), g(green), b(blue) {}
  /// Drops alpha.
  explicit CustomColor(const Color& color);
  /// Alpha 1.
  Color ToColor() const;

  bool operator==(const CustomColor&) const = default;
  SW_RECORD_FIELDS(r, g, b)
};

}  // namespace sw
