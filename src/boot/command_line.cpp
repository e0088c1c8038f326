/*
 * Turns argv into one of three results: a filled CommandLine, the help text, or a refusal with a
 * message and its own exit code. CLI11 first gathers the raw values into locals of
 * ReadCommandLine, which copies the plain flags and paths into the line and then runs the small
 * readers over the rest. A reader parses one option, checks it and stores it in the line; it
 * returns an empty string when the value is accepted and the message for the user otherwise. The
 * flags have to be copied before the readers run, because ReadSkill looks at line.autoplay.
 */
#include "boot/command_line.h"

#include "boot/pref_table.h"
#include "boot/script_runner.h"
#include "platform/services/service_settings.h"

#include <spdlog/fmt/fmt.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace sw {

namespace {

// The result's line is left as constructed, so a refusal carries only the exit code and the
// message.
CommandLineResult Reject(std::string message) {
  CommandLineResult r;
  r.exitCode = EXIT_BAD_COMMAND_LINE;
  r.message = std::move(message);
  return r;
}

// The whole text as one number, or nothing; "12abc", " 12" and "" are not numbers.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T v{};
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it can't use and skips no leading space, so for
  // "12abc" it reads 12 and leaves ptr at the "a", short of end. A number too large for T comes
  // back as an error in ec, not as a wrapped value.
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::string ReadFrames(const std::string& text, CommandLine& line) {
  // Read wide, so that a count past any integer still gets the plain range message.
  std::optional<long long> n = ParseWhole<long long>(text);
  // A count too long even for long long parses to nothing and lands in this same message. Both
  // ends of the range are accepted, so 0 frames is a valid request.
  if (!n || *n < 0 || *n > ScriptRunner::MAX_FRAMES)
    return fmt::format("--frames {}: wants a whole number of frames from 0 to {}", text, ScriptRunner::MAX_FRAMES);
  line.frames = static_cast<int>(*n);
  return {};
}

std::string ReadLevel(const std::string& text, CommandLine& line) {
  std::optional<long long> n = ParseWhole<long long>(text);
  if (!n || *n < 0 || *n > MAX_LEVEL)
    return fmt::format("--level {}: wants a level number from 0 to {} (zero-based, as current_level_key)", text,
                       MAX_LEVEL);
  // Narrowed only after the range check, so the cast never sees a value outside 0 to MAX_LEVEL.
  line.level = static_cast<int>(*n);
  return {};
}

std::string ReadSkill(const std::string& text, CommandLine& line) {
  std::optional<double> v = ParseWhole<double>(text);
  // Tested before the value, so "--autoplay-skill 5" without --autoplay is told about the missing
  // flag and not about the range.
  if (!line.autoplay) return "--autoplay-skill: wants --autoplay too";
  // from_chars also reads "nan" and "inf" as doubles. A NaN compares false with both bounds and
  // would pass the range test, hence isfinite.
  if (!v || !std::isfinite(*v) || *v < 0 || *v > 1) return fmt::format("--autoplay-skill {}: wants 0 to 1", text);
  line.autoplaySkill = static_cast<float>(*v);
  return {};
}

std::string ReadDt(const std::string& text, CommandLine& line) {
  std::optional<double> v = ParseWhole<double>(text);
  // The same NaN trap as in ReadSkill: without isfinite, "nan" would become the frame step.
  if (!v || !std::isfinite(*v) || *v < MIN_DT || *v > MAX_DT)
    return fmt::format("--dt {}: wants seconds from {} to {}", text, MIN_DT, MAX_DT);
  line.dt = static_cast<float>(*v);
  return {};
}

std::string ReadSize(const std::string& text, CommandLine& line) {
  // Built up front because a missing "x" and a bad side both answer with it.
  const std::string wants = fmt::format("--size {}: wants WxH in whole pixels, each side from {} to {}, e.g. 1080x1920",
                                        text, ScriptRunner::MIN_SIDE, ScriptRunner::MAX_SIDE);
  // Splits at the first lowercase "x": "1080x1920" gives "1080" and "1920". In "1080x1920x2" the
  // second part is "1920x2", which ParseWhole refuses, and "x1920" fails on its empty left part.
  const auto x = text.find('x');
  if (x == std::string::npos) return wants;
  std::optional<long long> w = ParseWhole<long long>(text.substr(0, x));
  std::optional<long long> h = ParseWhole<long long>(text.substr(x + 1));
  // Takes the optional itself, so a side that is no number and one out of range fail alike.
  // Neither width nor height is stored unless both pass.
  auto inRange = [](const std::optional<long long>& v) {
    return v && *v >= ScriptRunner::MIN_SIDE && *v <= ScriptRunner::MAX_SIDE;
  };
  if (!inRange(w) || !inRange(h)) return wants;
  line.width = static_cast<int>(*w);
  line.height = static_cast<int>(*h);
  return {};
}

// Each value is checked against its key's entry here, so a bad one stops the run before the
// store is opened.
std::string ReadPrefs(const std::vector<std::string>& prefs, CommandLine& line) {
  for (const std::string& p : prefs) {
    // Only the first "=" splits, so a value may contain more of them: "a=b=c" is key "a" with
    // value "b=c". "a=" has an empty value, which is left to CheckPref to judge, while "=b" has no
    // key and is refused here.
    auto eq = p.find('=');
    if (eq == std::string::npos || eq == 0) return "--pref " + p + ": wants KEY=VALUE";
    std::string key = p.substr(0, eq), value = p.substr(eq + 1);
    if (std::string why = CheckPref(key, value); !why.empty()) return why;
    // Pairs keep the order of the command line, and a repeated key is kept as a second entry. The
    // strings are moved out, so this has to come after CheckPref.
    line.prefs.emplace_back(std::move(key), std::move(value));
  }
  return {};
}

// "line 3, column 7" for a byte offset into text (1-based, as editors count).
std::string Position(const std::string& text, std::size_t byte) {
  std::size_t lineNo = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lineNo;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", lineNo, column);
}

std::string ReadScript(const std::string& path, CommandLine& line) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Asked first because on some systems a folder opens as a stream and fails only on reading. With
  // the error_code overload a missing path doesn't throw; it reads as "not a folder" and goes on
  // to the open below, which reports the cause.
  if (fs::is_directory(path, ec)) return "--script " + path + ": is a folder; give a JSON file";
  // Binary mode keeps the bytes as they are in the file, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "--script " + path + ": cannot read it (" + std::strerror(errno) + ")";
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream only. An empty file sets the fail bit on text, not on in, so it goes on
  // to the parser, which refuses it as JSON.
  if (in.bad()) return "--script " + path + ": cannot read it (" + std::strerror(errno) + ")";
  const std::string body = text.str();
  try {
    line.script = nlohmann::json::parse(body);
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts from 1 past the offending byte.
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    std::string what = e.what();
    if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return "--script " + path + ": not JSON at " + Position(body, at) + ": " + what;
  }
  if (std::string error = ScriptRunner::Check(line.script, line.dt); !error.empty())
    return "--script " + path + ": " + error;
  return {};
}

std::string ReadAds(const std::string& mode, CommandLine& line) {
  if (auto settings = DesktopAdSettings::ForMode(mode)) {
    line.ads = *settings;
    return {};
  }
  std::string modes;
  // The separator goes before each name but the first, while modes is still empty. The names come
  // from DesktopAdSettings, so this message follows its list.
  for (std::string_view m : DesktopAdSettings::ModeNames()) modes += (modes.empty() ? "" : ", ") + std::string(m);
  return fmt::format("--ads {}: wants one of {}", mode, modes);
}

// Puts the flag and path in front of the reason from CheckOutputPath; an empty reason is passed
// through as success. dashIsStdout is true for --report and false for --screenshot.
std::string ReadOutput(const char* flag, const std::string& path, bool dashIsStdout) {
  std::string why = ScriptRunner::CheckOutputPath(path, dashIsStdout);
  return why.empty() ? why : std::string(flag) + " " + path + ": " + why;
}

}  // namespace

CommandLineResult ReadCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Spoolwright: the game in a window, or with --headless the game's own QA runner."};
  app.footer(fmt::format(
      "Every flag works in the window too; there a script plays in real time and the window closes when it ends.\n"
      "Exit codes: {} success, {} a failure while running (a step, a write, the display, the data directory), "
      "{} a bad command line (nothing was written).",
      static_cast<int>(EXIT_OK), static_cast<int>(EXIT_RUN_FAILED), static_cast<int>(EXIT_BAD_COMMAND_LINE)));
  bool headless = false, offline = false, autoplay = false;
  std::string picturesDir;
  app.add_option("--pictures-dir", picturesDir,
                 "Folder the gallery's shared pictures go to (created when the first is saved; default: "
                 "Spoolwright in the pictures folder)");
  // Numbers are taken as text too, so that the readers above word the refusals and not CLI11.
  std::string dataDir, size, dt, frames, level, script, report, screenshot, ads, skill;
  std::vector<std::string> prefs;
  app.add_flag("--headless", headless, "Render off-screen with no window (QA runs, CI)");
  app.add_option("--data-dir", dataDir, "Folder for preferences and save files (created if missing)");
  app.add_option("--size", size,
                 fmt::format("Frame size WxH in pixels, each side {} to {} (default: headless {}x{}, the window as "
                             "large as fits the screen)",
                             ScriptRunner::MIN_SIDE, ScriptRunner::MAX_SIDE, HEADLESS_WIDTH, HEADLESS_HEIGHT));
  app.add_option("--dt", dt,
                 fmt::format("Fixed frame step in seconds, {} to {}, of a headless run and of a script (default 1/60)",
                             MIN_DT, MAX_DT));
  app.add_option("--pref", prefs, "KEY=VALUE written to the preference store before start (repeatable)");
  app.add_option("--frames", frames,
                 fmt::format("Frames to run before the script, 0 to {}; without a script the run ends after them "
                             "(default: headless 120, the window runs until closed)",
                             ScriptRunner::MAX_FRAMES));
  app.add_option("--level", level,
                 "Start on this level number (zero-based, as current_level_key counts), straight into play; the "
                 "stored progress is left as it is");
  app.add_option("--script", script, "JSON list of input steps, played once the first screen is up");
  app.add_option("--report", report, "Write the JSON state at the end to FILE, or - for standard output");
  app.add_option("--screenshot", screenshot, "Write a PNG of the final frame to FILE");
  // These mode names are written by hand, unlike those in ReadAds' message, so a change to the
  // modes has to be made here as well.
  app.add_option("--ads", ads,
                 "How the desktop's house-video ad service behaves: ok, no-fill, no-connection, slow-load, "
                 "close-early or expire (default ok)");
  app.add_flag("--offline", offline, "The device reads as having no internet connection");
  app.add_flag("--autoplay", autoplay,
               "The player bot plays the level through its pointer, after the script if there is one; a headless "
               "run then ends once the level's result is built (or at --frames)");
  app.add_option("--autoplay-skill", skill, "How well the bot plays, 0 to 1 (default 1)");
  // Each overrides its member of the data directory's services.json (docs/SERVICES.md); an empty
  // value switches the service off.
  struct ServiceFlag {
    const char* flag;
    std::string_view key;
    const char* help;
    std::string value;
    // Owned by app; kept so that after parsing an empty value can be told from a flag that wasn't
    // given.
    CLI::Option* option = nullptr;
  };
  ServiceFlag serviceFlags[] = {
      {"--consent-host", ServiceSettings::CONSENT_HOST, "https://host[:port] asked whether consent is needed", {}},
      {"--remote-values-url", ServiceSettings::REMOTE_VALUES_URL, "https:// address of the remote values", {}},
      {"--collector-url", ServiceSettings::COLLECTOR_URL, "https:// address analytics batches go to", {}},
      {"--trust-certificates",
       ServiceSettings::TRUSTED_CERTIFICATES,
       "PEM file of certificate authorities to trust instead of the system's",
       {}},
  };
  // CLI11 keeps a reference to f.value and writes to it during parse, so the loop must go by
  // reference and the array must stay in place until then.
  for (ServiceFlag& f : serviceFlags) f.option = app.add_option(f.flag, f.value, f.help);
  bool acceptConsent = false;
  app.add_flag("--accept-consent", acceptConsent, "Start as if the player had accepted the terms in an earlier run");
  try {
    // Fills the bound locals; they hold their defaults until this returns.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    CommandLineResult r;
    r.message = app.help();
    r.messageIsHelp = true;
    return r;
  } catch (const CLI::ParseError& e) {
    return Reject(std::string(e.what()) + " (see --help)");
  }

  CommandLine line;
  line.headless = headless;
  line.dataDir = dataDir;
  line.scriptPath = script;
  line.report = report;
  line.screenshot = screenshot;
  line.offline = offline;
  line.autoplay = autoplay;
  line.acceptConsent = acceptConsent;
  for (const ServiceFlag& f : serviceFlags) {
    // Tests the count and not the value, since an empty value is a real setting here and must
    // reach serviceSettings.
    if (f.option->count() == 0) continue;
    if (std::string why = ServiceSettings::Check(f.key, f.value); !why.empty())
      return Reject(std::string(f.flag) + " " + f.value + ": " + why);
    line.serviceSettings.emplace_back(std::string(f.key), f.value);
  }
  // In this order: a script's waits are checked against the step.
  const std::function<std::string()> checks[] = {
      [&] { return dt.empty() ? std::string() : ReadDt(dt, line); },
      [&] { return size.empty() ? std::string() : ReadSize(size, line); },
      [&] { return frames.empty() ? std::string() : ReadFrames(frames, line); },
      [&] { return level.empty() ? std::string() : ReadLevel(level, line); },
      [&] { return ReadPrefs(prefs, line); },
      [&] { return script.empty() ? std::string() : ReadScript(script, line); },
      [&] { return report.empty() ? std::string() : ReadOutput("--report", report, true); },
      [&] { return screenshot.empty() ? std::string() : ReadOutput("--screenshot", screenshot, false); },
      [&] { return app.count("--ads") ? ReadAds(ads, line) : std::string(); },
      [&] { return app.count("--autoplay-skill") ? ReadSkill(skill, line) : std::string(); },
  };
  // Stops at the first refusal, so the user sees one message at a time, and the half-filled line
  // is dropped with it.
  for (const auto& check : checks)
    if (std::string error = check(); !error.empty()) return Reject(error);
  // An absent flag also leaves dataDir empty and is fine; only the count shows that an empty
  // folder was typed.
  if (app.count("--data-dir") && dataDir.empty()) return Reject("--data-dir: wants a folder");
  if (app.count("--pictures-dir") && picturesDir.empty()) return Reject("--pictures-dir: wants a folder");
  line.picturesDir = picturesDir;

  CommandLineResult r;
  r.line = std::move(line);
  return r;
}

}  // namespace sw
