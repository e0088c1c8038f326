#include "stages/colour_symbol.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

// Below this saturation a colour reads as a grey, whatever its hue.
constexpr float GREY_SATURATION = 0.2f;
// A grey this light or lighter gets the light grey's symbol.
constexpr float LIGHT_GREY_VALUE = 0.55f;

// Hue families in HSV degrees; each ends where the next begins, the last wraps round to red.
struct HueFamily {
  float from;
  ColourSymbol symbol;
};
constexpr std::array<HueFamily, 8> FAMILIES{{
    {15, ColourSymbol::Triangle},
    {45, ColourSymbol::Star},
    {70, ColourSymbol::Square},
    {160, ColourSymbol::Diamond},
    {195, ColourSymbol::Cross},
    {250, ColourSymbol::Hourglass},
    {310, ColourSymbol::Heart},
    {345, ColourSymbol::Circle},
}};

}  // namespace

ColourSymbol ColourSymbolFor(const Color& color) {
  const float r = Mathf::Clamp01(color.r), g = Mathf::Clamp01(color.g), b = Mathf::Clamp01(color.b);
  const float max = std::max({r, g, b}), min = std::min({r, g, b});
  const float chroma = max - min;
  const float saturation = max > 0 ? chroma / max : 0;
  if (saturation < GREY_SATURATION) return max >= LIGHT_GREY_VALUE ? ColourSymbol::Ring : ColourSymbol::Bars;
  float hue;
  if (max == r)
    hue = 60.0f * std::fmod((g - b) / chroma + 6.0f, 6.0f);
  else if (max == g)
    hue = 60.0f * ((b - r) / chroma + 2.0f);
  else
    hue = 60.0f * ((r - g) / chroma + 4.0f);
  ColourSymbol symbol = ColourSymbol::Circle;  // below the first family's start: red
  for (const HueFamily& f : FAMILIES)
    if (hue >= f.from) symbol = f.symbol;
  return symbol;
}

std::string_view ColourSymbolName(ColourSymbol symbol) {
  static constexpr std::array<std::string_view, COLOUR_SYMBOL_COUNT> NAMES = {
      "circle", "triangle", "star", "square", "diamond", "cross", "hourglass", "heart", "ring", "bars"};
  const int i = static_cast<int>(symbol);
  return i >= 0 && i < COLOUR_SYMBOL_COUNT ? NAMES[static_cast<std::size_t>(i)] : std::string_view("?");
}

namespace {

// Rec. 709 weights on the stored (display) values: enough to rank shades and pick a contrasting ink.
float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

Color ColourSymbolInk(const Color& under) {
  return Luma(under) > 0.6f ? Color(0.17f, 0.12f, 0.22f, 1.0f) : Color::White();
}

std::vector<ColourMark> ColourMarksFor(const std::vector<Color>& colours) {
  std::vector<ColourMark> marks(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    marks[i].symbol = ColourSymbolFor(colours[i]);
    // Its rank among the darker colours of its family (earlier ones first on a tie).
    int darker = 0;
    for (std::size_t j = 0; j < colours.size(); ++j) {
      if (j == i || ColourSymbolFor(colours[j]) != marks[i].symbol) continue;
      const float lj = Luma(colours[j]), li = Luma(colours[i]);
      darker += lj < li || (lj == li && j < i) ? 1 : 0;
    }
    marks[i].shade = static_cast<ColourShade>(darker % COLOUR_SHADE_COUNT);
  }
  return marks;
}

std::string ColourMarkName(const ColourMark& mark) {
  static constexpr std::array<std::string_view, COLOUR_SHADE_COUNT> SHADES = {"", "hollow "};
  const int shade = static_cast<int>(mark.shade);
  std::string name(shade >= 0 && shade < COLOUR_SHADE_COUNT ? SHADES[static_cast<std::size_t>(shade)] : "");
  name += ColourSymbolName(mark.symbol);
  return name;
}

}  // namespace sw
