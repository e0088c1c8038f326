#pragma once
// The report's sections on playing a level through: the colour palette and the level's result.
#include <nlohmann/json.hpp>

namespace sw {

/// Adds "palette" (the level's colours and the one selected in the colour stage) and "result"
/// (the result the level's finish built; null before).
void AddPlayReport(nlohmann::json& report);

}  // namespace sw
