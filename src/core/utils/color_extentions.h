#pragma once
// Copies of a colour with one or all channels replaced; the argument is left as it was.
#include "platform/core/math.h"

namespace sw::ColorExtentions {

constexpr Color SetA(Color color, float a) {
  color.a = a;
  return color;
}
constexpr Color SetR(Color color, float r) {
  color.r = r;
  return color;
}
constexpr Color SetG(Color color, float g) {
  color.g = g;
  return color;
}
constexpr Color SetB(Color color, float b) {
  color.b = b;
  return color;
}
constexpr Color Set(Color color, float r, float g, float b, float a) {
  (void)color;
  return Color(r, g, b, a);
}

}  // namespace sw::ColorExtentions
