#pragma once
// The report's sections on the level's target and score: the target pictures, the progress with
// the tier and stars it would give, the decoration kinds, and the HUD.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace sw {

/// Adds "targets", "progress", "decorKinds" and "hud" (each null outside a level).
void AddScoringReport(nlohmann::json& report);

/// Writes the three target pictures of the running level into dir (created if need be) as
/// target_form.png, target_color.png and target_finished.png. False, with the reason, when
/// there is no level or its pictures are not made yet, or a file cannot be written.
bool WriteTargetPictures(const std::filesystem::path& dir, std::string& error);

}  // namespace sw
