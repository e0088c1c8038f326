#pragma once
// The harness's view of rewarded videos: the report's "ads" section and the script steps that ask
// for a video and close or sit through the house video.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace sw {

/// Starts counting the ad events of this run (call once the engine exists).
void StartAdsReport();
/// The report's "ads" section.
nlohmann::json AdsReport();

/// Whether a script step key is one of the ad steps.
bool IsAdsStep(const std::string& key);
/// Empty when the step's value is one it takes, else what it wants (checked before a script runs).
std::string CheckAdsStep(const std::string& key, const nlohmann::json& value);
/// Runs a checked ad step; `frames` runs that many frames and is false when the run must stop.
/// False with the reason when the game is not in a state the step can act on.
bool RunAdsStep(const std::string& key, const std::string& value, const std::function<bool(int)>& frames,
                std::string& error);

}  // namespace sw
