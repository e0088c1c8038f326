#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The decoration stage's part of the report: `decals` (remaining count per kind the palette
/// offers), `decorations` (the placed ones: `id`, `position` under the coil's root, `canMove`),
/// `heldDecoration` (the one a finger holds, or null) and `tutorial` (which hint shows).
void AddDecorationStageReport(nlohmann::json& report);

}  // namespace sw
