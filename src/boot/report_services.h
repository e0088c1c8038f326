#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The report's `consent` (what the consent check did) and `remoteValues` (the remote settings
/// service's state and every remote value asset in force).
void AddServicesReport(nlohmann::json& report);

}  // namespace sw
