#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The report's `catalogue`: the decoration kind ids in palette order, null while no catalogue is
/// loaded (before the general scene).
nlohmann::json CatalogueReport();

}  // namespace sw
