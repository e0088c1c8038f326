#pragma once
// The harness's view of a level's end: the report's "resultScreen" and "soft" sections.
#include <nlohmann/json.hpp>

namespace sw {

nlohmann::json ResultScreenReport();
nlohmann::json SoftReport();

}  // namespace sw
