#pragma once
// The scripted input harness: plays a JSON list of steps against a running session exactly as a
// player would, through the real event system.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace sw {

class GameSession;

struct ScriptResult {
  bool ok = true;
  std::string error;
};

class ScriptRunner {
 public:
  ScriptRunner(GameSession& session, float dt) : session_(session), dt_(dt) {}
  /// Runs every step; stops at the first bad step and says why.
  ScriptResult Run(const nlohmann::json& steps);
  /// A script file's text as the JSON that Run takes, or why it is none. Touches nothing else, so
  /// any bytes may be tried on it.
  static ScriptResult Parse(std::string_view text, nlohmann::json& steps);
  /// Writes the report to a file, or to standard output for "-".
  static bool WriteReport(const nlohmann::json& report, const std::string& target);

 private:
  bool Step(const nlohmann::json& step, std::string& error);
  void Frames(int n);
  GameSession& session_;
  float dt_;
};

}  // namespace sw
