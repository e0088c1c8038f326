/*
 * Converts colours to and from their stored form; a round trip resets alpha to 1.
 */
#include "model/saves/custom_color.h"

namespace sw {

CustomColor::CustomColor(const Color& color) : r(color.r), g(color.g), b(color.b) {}

Color CustomColor::ToColor() const { return Color(r, g, b, 1.0f); }

}  // namespace sw
