#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The QA report of the running game: one JSON object whose keys stay stable.
nlohmann::json BuildSessionReport();

}  // namespace sw
