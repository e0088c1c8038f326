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
    {250, ColourSymbol::Hexagon},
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
      "circle", "triangle", "star", "square", "diamond", "cross", "hexagon", "heart", "ring", "bars"};
  const int i = static_cast<int>(symbol);
  return i >= 0 && i < COLOUR_SYMBOL_COUNT ? NAMES[static_cast<std::size_t>(i)] : std::string_view("?");
}

Color ColourSymbolInk(const Color& under) {
  // Rec. 709 weights on the stored (display) values: enough to pick the side that contrasts.
  const float luma = 0.2126f * under.r + 0.7152f * under.g + 0.0722f * under.b;
  return luma > 0.6f ? Color(0.17f, 0.12f, 0.22f, 1.0f) : Color::White();
}

}  // namespace sw
