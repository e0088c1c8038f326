#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The analytics part of the QA report: the events handed over this run counted by name, the
/// newest ones with their parameters, the attribution starts, the log file and the collector's
/// queue.
nlohmann::json AnalyticsReport();

}  // namespace sw
