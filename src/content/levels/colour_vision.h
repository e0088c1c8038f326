#pragma once
// Whether a level's paint colours stay apart for players with the common colour-vision
// deficiencies. Each colour is seen as a dichromat would see it (the full-severity matrices of
// Machado, Oliveira and Fernandes, 2009, applied in linear RGB) and pairs are compared by the
// CIEDE2000 difference in CIELAB (D65 white). Two colours that come too close under any of the three
// must wear different symbols, so the colour symbols tell them apart.
#include "platform/core/math.h"

#include <string_view>
#include <vector>

namespace sw {

enum class ColourVision { Protanopia, Deuteranopia, Tritanopia };
inline constexpr ColourVision COLOUR_VISIONS[] = {ColourVision::Protanopia, ColourVision::Deuteranopia,
                                                  ColourVision::Tritanopia};
std::string_view ColourVisionName(ColourVision vision);

/// The colour as the given dichromat sees it, display-encoded (sRGB), alpha kept.
Color SimulateColourVision(const Color& color, ColourVision vision);
/// CIELAB (L*, a*, b*) of a display-encoded sRGB colour.
Vector3 ToLab(const Color& color);
/// The CIEDE2000 colour difference (unit weights).
float DeltaE2000(const Vector3& lab1, const Vector3& lab2);

/// Below this difference two paint colours are taken as one for some player. About ten is where
/// two flat swatches side by side stop being told apart at a glance.
inline constexpr float MIN_COLOUR_DIFFERENCE = 10.0f;

/// A pair of a level's colours (indices into the list checked) that some player cannot tell apart.
struct ColourCollision {
  int first = 0, second = 0;
  ColourVision vision = ColourVision::Deuteranopia;
  float difference = 0;
  /// The two wear different colour symbols, which tell them apart once the symbols are on.
  bool symbolsDiffer = false;
};

/// Every pair that comes closer than minDifference under some deficiency (the closest vision
/// named), in index order.
std::vector<ColourCollision> FindColourCollisions(const std::vector<Color>& colors,
                                                  float minDifference = MIN_COLOUR_DIFFERENCE);
/// The collisions the symbols do not resolve: what a level must not ship with.
std::vector<ColourCollision> UnresolvedColourCollisions(const std::vector<Color>& colors,
                                                        float minDifference = MIN_COLOUR_DIFFERENCE);

}  // namespace sw
