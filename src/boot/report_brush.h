#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace sw {

/// The report's `brush`: null until the colour stage has made a brush, else its control `type`,
/// the paint `color`, its world `position`, whether it is `active` (out in the colour stage) and
/// whether it is `painting` (a finger is down and the brush is on the coil).
nlohmann::json BrushReport();

/// The script step `{"paintColor": [r, g, b, a]}`: picks the colour stage's active colour, as the
/// colour palette does. False (with the reason) outside the colour stage or for a bad colour.
bool PickPaintColor(const nlohmann::json& value, std::string& error);
/// Whether value is a colour the step takes: four finite numbers.
bool IsPaintColor(const nlohmann::json& value);

}  // namespace sw
