// spoolwright: the window, or with --headless the game's own QA runner.
#include "boot/command_line.h"
#include "boot/game_session.h"
#include "boot/script_runner.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/input_event.h"
#include "platform/ui/event_system.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

using namespace sw;

namespace {

constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;
constexpr int HEADLESS_DEFAULT_FRAMES = 120;

// What the window reports. A scripted run plays the script alone: the player's pointer, keys and
// focus changes would make it play differently each time, so only resizes and closing count.
void DeliverInput(GameSession& session, const std::vector<InputEvent>& events, bool scripted) {
  for (const InputEvent& e : events) {
    const bool fromPlayer = e.IsPointer() || e.type == InputEventType::Back || e.type == InputEventType::FocusLost ||
                            e.type == InputEventType::FocusGained || e.type == InputEventType::Pause ||
                            e.type == InputEventType::Resume;
    if (scripted && fromPlayer) continue;
    // Pointers and back go to the UI; focus loss, pause and resize also let go of a held finger there.
    EventSystem::HandleInputEvent(e);
    switch (e.type) {
      case InputEventType::FocusGained: session.engine().SetFocus(true); break;
      case InputEventType::FocusLost: session.engine().SetFocus(false); break;
      case InputEventType::Pause: session.engine().SetPaused(true); break;
      case InputEventType::Resume: session.engine().SetPaused(false); break;
      case InputEventType::Resize: Screen::SetSize(e.width, e.height); break;
      case InputEventType::Quit: Application::Quit(); break;
      default: break;
    }
  }
}

// The end of every run: the picture first, so the report that follows tells of the same frame.
int Finish(GameSession& session, const CommandLine& line, bool ranOk) {
  bool ok = ranOk;
  if (!line.screenshot.empty() && !session.Screenshot(line.screenshot)) ok = false;
  if (!line.report.empty() && !ScriptRunner::WriteReport(session.Report(), line.report)) ok = false;
  return ok ? EXIT_OK : EXIT_RUN_FAILED;
}

bool RunScript(GameSession& session, const CommandLine& line, ScriptRunner& runner) {
  ScriptResult result = runner.Run(line.script);
  if (!result.ok) Log::Error("--script {}: {}", line.scriptPath, result.error);
  return result.ok;
}

// The bot plays after the script; a run it plays ends when the level's result is built, or when
// --frames frames have run in all.
bool RunAutoplay(const CommandLine& line, ScriptRunner& runner, const bool& capped) {
  runner.SetAutoplaySkill(line.autoplaySkill);
  std::string error;
  if (runner.RunAutoplay(std::nullopt, error) || capped) return true;
  Log::Error("--autoplay: {}", error);
  return false;
}

int RunHeadless(GameSession& session, const CommandLine& line) {
  const bool scripted = !line.scriptPath.empty();
  if (line.autoplay) {
    std::int64_t left = line.frames.value_or(-1);
    bool capped = false;
    ScriptRunner runner(session, line.dt, [&] {
      if (left == 0) return !(capped = true);
      if (left > 0) --left;
      session.Frame(line.dt);
      return true;
    });
    bool ok = !scripted || RunScript(session, line, runner) || capped;
    ok = ok && (capped || RunAutoplay(line, runner, capped));
    return Finish(session, line, ok);
  }
  const int before = line.frames.value_or(scripted ? 0 : HEADLESS_DEFAULT_FRAMES);
  for (int i = 0; i < before; ++i) session.Frame(line.dt);
  ScriptRunner runner(session, line.dt);
  const bool ok = !scripted || RunScript(session, line, runner);
  return Finish(session, line, ok);
}

int RunWindow(GameSession& session, const CommandLine& line) {
  using Clock = std::chrono::steady_clock;
  const bool scripted = !line.scriptPath.empty() || line.autoplay;
  std::vector<InputEvent> events;
  const auto started = Clock::now();
  auto last = started;
  int frames = 0;
  // One frame of dt seconds, paced so that it takes about that long: a script plays at the speed
  // a person would watch it, and the window's frame rate holds.
  auto frame = [&](float dt, double pace) {
    ++frames;
    events.clear();
    session.display().PollEvents(events);
    DeliverInput(session, events, scripted);
    const auto now = Clock::now();
    session.Frame(dt);
    if (pace > 0) {
      auto spent = Clock::now() - now;
      auto budget = std::chrono::duration<double>(pace);
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    return !Application::quitRequested();
  };
  auto report = [&] {
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    Log::Info("Window: {} frames in {:.2f} s ({:.1f} fps)", frames, seconds, seconds > 0 ? frames / seconds : 0.0);
    const FrameTimeSummary wall = session.frameTimes().Wall(), cpu = session.frameTimes().MainThread();
    Log::Info(
        "Window: frame wall time median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms; main thread median {:.2f} ms, "
        "p99 {:.2f} ms, max {:.2f} ms",
        wall.median, wall.p99, wall.max, cpu.median, cpu.p99, cpu.max);
  };

  if (scripted) {
    ScriptRunner runner(session, line.dt, [&] { return frame(line.dt, line.dt); });
    bool ok = true;
    for (int i = 0, n = line.frames.value_or(0); i < n && ok; ++i) ok = frame(line.dt, line.dt);
    ok = ok && (line.scriptPath.empty() || RunScript(session, line, runner));
    const bool closed = false;
    ok = ok && (!line.autoplay || RunAutoplay(line, runner, closed));
    report();
    return Finish(session, line, ok);
  }

  const int maxFrames = line.frames.value_or(-1);
  while (!Application::quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
    const auto now = Clock::now();
    // A stalled frame (window drag, breakpoint) counts as at most a third of a second, like an
    // engine's maximum frame time: long enough that winding catches up by its fixed steps,
    // short enough that nothing leaps.
    const float dt = std::min(MAX_FRAME_TIME, std::chrono::duration<float>(now - last).count());
    last = now;
    const int fps = Application::targetFrameRate();
    frame(dt, fps > 0 ? 1.0 / fps : 0.0);
  }
  report();
  return Finish(session, line, true);
}

bool HasDisplayServer() {
#ifndef __linux__
  return true;
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Diagnostics go to standard error, so "--report -" leaves standard output pure JSON.
  spdlog::set_default_logger(spdlog::stderr_color_mt("spoolwright"));
  spdlog::set_pattern("%H:%M:%S.%e %^%l%$ %v");

  // Everything is read and checked before anything is made or written.
  CommandLineResult read = ReadCommandLine(argc, argv);
  if (!read.line) {
    if (read.messageIsHelp)
      std::cout << read.message;
    else
      Log::Error("{}", read.message);
    return read.exitCode;
  }
  const CommandLine& line = *read.line;
  if (!line.headless && !HasDisplayServer()) {
    Log::Error("No display to open the window on: start one (DISPLAY is not set), or run with --headless");
    return EXIT_RUN_FAILED;
  }

  SessionOptions options;
  options.display = line.headless ? DisplayMode::Headless : DisplayMode::Window;
  options.width = line.width > 0 ? line.width : (line.headless ? HEADLESS_WIDTH : 0);
  options.height = line.height > 0 ? line.height : (line.headless ? HEADLESS_HEIGHT : 0);
  options.dataDir = line.dataDir;
  options.picturesDir = line.picturesDir;
  options.prefs = line.prefs;
  options.ads = line.ads;
  if (line.offline) options.reachability = InternetReachability::NotReachable;
  options.startLevel = line.level;
  options.serviceSettings = line.serviceSettings;
  options.acceptConsent = line.acceptConsent;
  // Headless runs are QA runs: without pictures they still report, but never without their files.
  options.fallbackToNullDisplay = line.headless;
  options.requireWritableData = line.headless;

  GameSession session(options);
  switch (session.failure()) {
    case SessionFailure::None: break;
    case SessionFailure::BadPref: return EXIT_BAD_COMMAND_LINE;
    case SessionFailure::NoDisplay:
      Log::Error("No window could be opened (see above); --headless runs without one");
      return EXIT_RUN_FAILED;
    case SessionFailure::DataDirUnusable: return EXIT_RUN_FAILED;
    case SessionFailure::BadTuning: return EXIT_RUN_FAILED;
  }
  const int code = line.headless ? RunHeadless(session, line) : RunWindow(session, line);
  // The process ends with the session: its pictures need not come back from the GPU first.
  session.display().Device().SetLastDevice();
  return code;
}
