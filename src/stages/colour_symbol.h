#pragma once
// A small shape that names a paint colour without relying on seeing its hue: the palette's
// buttons and the rings waiting for that colour wear the same one when the player turns the
// colour symbols on.
#include "platform/core/math.h"

#include <string_view>

namespace sw {

/// One per family of hues, plus the near-greys, so a colour keeps its shape from level to level
/// (red is always the circle) and a player can learn them.
enum class ColourSymbol {
  Circle,    // reds
  Triangle,  // oranges and browns
  Star,      // yellows
  Square,    // greens
  Diamond,   // teals and cyans
  Cross,     // blues
  Hexagon,   // violets and purples
  Heart,     // pinks and magentas
  Ring,      // light near-greys: white, cream
  Bars,      // dark near-greys: black, charcoal
  Count
};

inline constexpr int COLOUR_SYMBOL_COUNT = static_cast<int>(ColourSymbol::Count);

/// The symbol of a colour: its hue family, or a near-grey's by its lightness. Alpha is ignored.
ColourSymbol ColourSymbolFor(const Color& color);
std::string_view ColourSymbolName(ColourSymbol symbol);
/// The ink a symbol is drawn in over that colour: dark on light colours, white on dark ones.
Color ColourSymbolInk(const Color& under);

}  // namespace sw
