#pragma once
// The decoration catalogue of the general scene: one entry per authored kind, with its template
// and a palette icon rendered from its own model.
#include "stages/general_decoration_info.h"

#include <vector>

namespace sw {

class DecorationsController;

namespace DecorationContent {

/// Side of a palette icon in pixels: the decal buttons are about this big on a 1440-wide screen.
inline constexpr int ICON_SIZE = 160;

/// Every kind, in palette order, with its template and icon (drawn when first asked for).
std::vector<GeneralDecorationInfo> Catalogue(int iconSize = ICON_SIZE);
/// The catalogue object of the general scene, with a DecorationIconWarmer beside it.
DecorationsController* BuildDecorationCatalogue();

}  // namespace DecorationContent
}  // namespace sw
