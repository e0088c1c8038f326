#pragma once
// The player bot: plays the running level as a person would, through the screen's pointer (a
// press, moves and a release at screen pixels) and nothing else. It watches what a player sees,
// the rings it winds and paints, where the brush is and which buttons show, and never sets game
// state itself. Its skill makes it a worse player: it stops winding early, aims off the ring and
// leaves wrong colours standing.
#include "model/level_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace sw {

class CoilProgressController;
class DeformElement;

struct AutoplaySettings {
  /// 1 plays as well as the bot can; 0 barely tries.
  float skill = 1.0f;
  /// The bot's aim wobbles by a seeded generator, so a run plays the same way each time.
  std::uint32_t seed = 1;
};

class Autoplay {
 public:
  /// One frame of the run; false when the run must stop (the window was closed).
  using FrameFn = std::function<bool()>;
  /// The most frames one stage may take before the bot gives up on it.
  static constexpr std::int64_t MAX_STAGE_FRAMES = 60 * 120;

  Autoplay(FrameFn frame, AutoplaySettings settings);

  /// What a run plays: every stage left, through to the level's result, or one stage.
  struct Target {
    std::optional<LevelState> stage;  ///< none: all of them
    bool operator==(const Target&) const = default;
  };
  /// "all" or a stage's name; none for anything else.
  static std::optional<Target> ParseTarget(std::string_view text);
  /// Plays the stage the level is in and leaves it with the finish button; with no stage given,
  /// every stage left until the level's result is built. False, with the reason, when the level
  /// is not in that stage, or the game does not answer as a player would expect.
  bool Play(std::optional<LevelState> stage, std::string& error);

  std::int64_t Frames() const { return frames_; }

 private:
  bool Wind(std::string& error);
  bool Paint(std::string& error);
  bool Decorate(std::string& error);
  bool PressFinish(std::string& error);
  bool PlayOne(LevelState stage, std::string& error);

  bool Frame();
  bool Wait(int frames);
  bool Send(int action, float x, float y);
  bool Tap(const std::string& button, std::string& error);

  float skill_;
  std::mt19937 rng_;
  FrameFn frame_;
  std::int64_t frames_ = 0;
};

}  // namespace sw
