#pragma once
// A small shape that names a paint colour without relying on seeing its hue: the palette's
// buttons and the rings waiting for that colour wear the same one when the player turns the
// colour symbols on.
#include "platform/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace sw {

/// One per family of hues, plus the near-greys, so a colour keeps its shape from level to level
/// (red is always the circle) and a player can learn them.
enum class ColourSymbol {
  Circle,     // reds
  Triangle,   // oranges and browns
  Star,       // yellows
  Square,     // greens
  Diamond,    // teals and cyans
  Cross,      // blues
  Hourglass,  // violets and purples
  Heart,      // pinks and magentas
  Ring,       // light near-greys: white, cream
  Bars,       // dark near-greys: black, charcoal
  Count
};

inline constexpr int COLOUR_SYMBOL_COUNT = static_cast<int>(ColourSymbol::Count);

/// How a symbol is drawn, so two shades of one family in a level still wear different marks.
enum class ColourShade { Solid, Hollow, Count };
inline constexpr int COLOUR_SHADE_COUNT = static_cast<int>(ColourShade::Count);

/// What one colour of a level wears: its family's symbol, drawn in its shade.
struct ColourMark {
  ColourSymbol symbol = ColourSymbol::Circle;
  ColourShade shade = ColourShade::Solid;
  bool operator==(const ColourMark&) const = default;
};
inline constexpr int COLOUR_MARK_COUNT = COLOUR_SYMBOL_COUNT * COLOUR_SHADE_COUNT;
/// A mark's place in tables of every mark (0 .. COLOUR_MARK_COUNT - 1).
inline constexpr int ColourMarkIndex(const ColourMark& m) {
  return static_cast<int>(m.symbol) * COLOUR_SHADE_COUNT + static_cast<int>(m.shade);
}

/// The symbol of a colour: its hue family, or a near-grey's by its lightness. Alpha is ignored.
ColourSymbol ColourSymbolFor(const Color& color);
std::string_view ColourSymbolName(ColourSymbol symbol);
/// The marks of a level's colours, in their order. Of two colours of one family the darker wears
/// its symbol solid and the lighter hollow, so the buttons of a palette differ (a third shade of a
/// family would repeat the first's mark: the level content test refuses such a level).
std::vector<ColourMark> ColourMarksFor(const std::vector<Color>& colours);
/// "cross", "hollow cross".
std::string ColourMarkName(const ColourMark& mark);
/// The ink a symbol is drawn in over that colour: dark on light colours, white on dark ones.
Color ColourSymbolInk(const Color& under);

}  // namespace sw
