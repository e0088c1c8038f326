#pragma once
// The scripted input harness: plays a JSON list of steps against a running session exactly as a
// player would, through the real event system.
#include "model/level_state.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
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
  /// The most frames one number may ask for (a --frames, a "frames" or "wait" step): about two
  /// days at 60 frames a second, far below where a count would wrap.
  static constexpr std::int64_t MAX_FRAMES = 10'000'000;
  /// Frame sizes a --size or a "resize" step may ask for, in pixels on each side.
  static constexpr int MIN_SIDE = 64;
  static constexpr int MAX_SIDE = 8192;
  /// How long a script waits for the first screen before it gives up.
  static constexpr int MAX_FRAMES_TO_FIRST_SCREEN = 600;

  /// One frame of the run; false when the run must stop (the window was closed). By default the
  /// session's own frame at the fixed step.
  using FrameFn = std::function<bool()>;

  ScriptRunner(GameSession& session, float dt, FrameFn frame = {});
  /// Checks every step without running any: the error names the first bad step, or is empty.
  static std::string Check(const nlohmann::json& steps, float dt);
  /// Checks every step, waits for the first screen on a runner's first run (the game starts
  /// behind a few frames of loading, and a press before it lands nowhere), then runs every step;
  /// stops at the first bad step and says why.
  ScriptResult Run(const nlohmann::json& steps);
  /// A script file's text as the JSON that Run takes, or why it is none. Touches nothing else, so
  /// any bytes may be tried on it.
  static ScriptResult Parse(std::string_view text, nlohmann::json& steps);
  /// Runs frames until the first screen is up and nothing covers it; false if it never comes.
  bool WaitForFirstScreen();
  /// Writes the report to a file, or to standard output for "-".
  static bool WriteReport(const nlohmann::json& report, const std::string& target);
  /// Empty when a file can be written at `path` (its folder exists and it is not a folder itself),
  /// else why not; "-" is standard output when `dashIsStdout`.
  static std::string CheckOutputPath(const std::string& path, bool dashIsStdout);
  /// The player bot plays the running level: one stage and out through the finish button, or
  /// with no stage every stage left until the level's result is built. Waits for the first screen
  /// as Run does. False, with the reason, when the bot could not play it through.
  bool RunAutoplay(std::optional<LevelState> stage, std::string& error);
  /// How well the bot plays, 0 to 1 (--autoplay-skill, the autoplaySkill step); 1 by default.
  void SetAutoplaySkill(float skill) { autoplaySkill_ = skill; }
  /// The bot's wobble is seeded, so the same run plays the same way.
  static constexpr std::uint32_t AUTOPLAY_SEED = 20261224;

 private:
  bool Step(std::size_t index, const nlohmann::json& step, std::string& error);
  bool Frames(std::int64_t n);
  /// A sideways drag across the screen (left: the finger moves left), then the swap it starts.
  bool Swipe(bool left);
  GameSession& session_;
  float dt_;
  FrameFn frame_;
  bool waitedForFirstScreen_ = false;
  float autoplaySkill_ = 1.0f;
};

}  // namespace sw
