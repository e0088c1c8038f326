#pragma once
// The harness's view of how a score came about: the breakdown a level's result was computed from,
// and the result screen's rows and compare view.
#include "model/progress_breakdown.h"

#include <nlohmann/json.hpp>

namespace sw {

nlohmann::json BreakdownJson(const ProgressBreakdown& b);
/// Adds "breakdown" to the report's "result" and "breakdown" and "compare" to its
/// "resultScreen", where those sections are not null.
void AddScoreReport(nlohmann::json& report);

}  // namespace sw
