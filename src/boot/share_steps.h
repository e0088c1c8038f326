#pragma once
// The script step that waits for the gallery's share: the picture is kept on the file writer's
// thread, so a script that looks at the file, the toast or the report waits for the answer first.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace sw {

/// True for the step name handled here: "waitFor".
bool IsWaitForStep(std::string_view step);
/// Empty when the step's value names something to wait for ("share"), else why not.
std::string CheckWaitForStep(const nlohmann::json& value);
/// Waits until every share asked for has been saved or has failed, then runs the one frame in
/// which the answer reaches the game (the toast comes up, the report has it). frames runs that
/// many frames (false: the window closed). False with the reason when an answer is still missing.
bool RunWaitForStep(const std::string& what, const std::function<bool(int)>& frames, std::string& error);

}  // namespace sw
