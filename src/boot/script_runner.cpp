#include "boot/script_runner.h"

#include "boot/game_session.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"

#include <cmath>
#include <fstream>
#include <iostream>

namespace sw {

namespace {
bool ReadPoint(const nlohmann::json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
}  // namespace

void ScriptRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) session_.Frame(dt_);
}

bool ScriptRunner::WriteReport(const nlohmann::json& report, const std::string& target) {
  std::string text = report.dump(2);
  if (target == "-") {
    std::cout << text << std::endl;
    return true;
  }
  std::ofstream out(target);
  if (!out) {
    Log::Error("Report: cannot write {}", target);
    return false;
  }
  out << text << '\n';
  return static_cast<bool>(out);
}

bool ScriptRunner::Step(const nlohmann::json& step, std::string& error) {
  if (!step.is_object() || step.size() != 1) {
    error = "a step is an object with one key";
    return false;
  }
  const auto it = step.begin();
  const std::string key = it.key();
  const nlohmann::json& value = it.value();
  Vector2 p;
  if (key == "frames") {
    if (!value.is_number_integer() || value.get<int>() < 0) return error = "frames wants a count", false;
    Frames(value.get<int>());
  } else if (key == "wait") {
    if (!value.is_number() || value.get<double>() < 0) return error = "wait wants seconds", false;
    Frames(static_cast<int>(std::ceil(value.get<double>() / dt_ - 1e-6)));
  } else if (key == "down" || key == "move" || key == "up") {
    if (!ReadPoint(value, p)) return error = key + " wants [x, y]", false;
    PointerAction action = key == "down"   ? PointerAction::Down
                           : key == "move" ? PointerAction::Move
                                           : PointerAction::Up;
    EventSystem::Enqueue({action, 0, p});
    Frames(1);
  } else if (key == "click") {
    if (!value.is_string()) return error = "click wants an object name", false;
    if (!UIQuery::Click(value.get<std::string>()))
      return error = "no active button named " + value.get<std::string>(), false;
    Frames(1);
  } else if (key == "report") {
    if (!value.is_string()) return error = "report wants a file", false;
    WriteReport(session_.Report(), value.get<std::string>());
  } else if (key == "screenshot") {
    if (!value.is_string()) return error = "screenshot wants a file", false;
    if (!session_.Screenshot(value.get<std::string>())) return error = "screenshot failed", false;
  } else {
    error = "unknown step '" + key + "'";
    return false;
  }
  return true;
}

ScriptResult ScriptRunner::Parse(std::string_view text, nlohmann::json& steps) {
  steps = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (steps.is_discarded()) return {false, "not JSON"};
  if (!steps.is_array()) return {false, "a script is a JSON array of steps"};
  return {};
}

ScriptResult ScriptRunner::Run(const nlohmann::json& steps) {
  if (!steps.is_array()) return {false, "a script is a JSON array of steps"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string error;
    if (!Step(steps[i], error)) return {false, "step " + std::to_string(i + 1) + ": " + error};
  }
  return {};
}

}  // namespace sw
