#pragma once

namespace sw::ScreenLayout {

// Safe margins of the layout, in canvas units: the top bar sits below a phone's status area.
constexpr float TOP_BAR_Y = -190.0f;
constexpr float SIDE_MARGIN = 150.0f;

}  // namespace sw::ScreenLayout
