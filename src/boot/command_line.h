#pragma once
// The game's command line in two passes: everything is read and checked first, and only a command
// line without a mistake is acted on, so a rejected one has written nothing.
#include "platform/backends/desktop/desktop_ad_network.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sw {

/// The game's exit codes (the table in docs/SCRIPTING.md).
enum ExitCode : int {
  EXIT_OK = 0,
  /// Something failed while running: a step, a write, the display, the data directory.
  EXIT_RUN_FAILED = 1,
  /// The command line is wrong; nothing was written.
  EXIT_BAD_COMMAND_LINE = 2,
};

struct CommandLine {
  bool headless = false;
  /// Empty: the default data directory.
  std::filesystem::path dataDir;
  /// 0 × 0: the mode's default (a window that fits the screen, 1080 × 1920 headless).
  int width = 0;
  int height = 0;
  float dt = 1.0f / 60.0f;
  /// Frames before the script; none: the mode's default.
  std::optional<int> frames;
  std::vector<std::pair<std::string, std::string>> prefs;
  /// The level number to start on, straight into play; none: the stored progress decides.
  std::optional<int> level;
  /// Members of the services settings given by their flags (docs/SERVICES.md), checked.
  std::vector<std::pair<std::string, std::string>> serviceSettings;
  bool acceptConsent = false;
  std::string scriptPath;
  /// The script's steps, read and checked.
  nlohmann::json script = nlohmann::json::array();
  std::string report;
  std::string screenshot;
  /// The desktop ad service's mode (--ads), as its settings.
  DesktopAdSettings ads;
  /// --offline: the device reads as having no connection.
  bool offline = false;
  /// --autoplay: the player bot plays the level (after the script, if any) until its result is built.
  bool autoplay = false;
  /// --pictures-dir: where the gallery's shared pictures go; empty: the pictures folder.
  std::filesystem::path picturesDir;
  /// --autoplay-skill: how well the bot plays, 0 to 1.
  float autoplaySkill = 1.0f;
};

struct CommandLineResult {
  /// None: stop at once with exitCode.
  std::optional<CommandLine> line;
  int exitCode = EXIT_OK;
  /// For standard error (a mistake) or standard output (--help).
  std::string message;
  bool messageIsHelp = false;
};

/// The validate pass: reads the whole command line and every file it names, checks every value
/// and writes nothing.
CommandLineResult ReadCommandLine(int argc, const char* const* argv);

/// The default frame size of a headless run.
constexpr int HEADLESS_WIDTH = 1080;
constexpr int HEADLESS_HEIGHT = 1920;
/// The largest --level.
constexpr int MAX_LEVEL = 1'000'000;
/// Smallest and largest --dt, in seconds.
constexpr double MIN_DT = 0.0001;
constexpr double MAX_DT = 1.0;

}  // namespace sw
