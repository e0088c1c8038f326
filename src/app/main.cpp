// spoolwright: the window, or with --headless the game's own QA runner.
#include "boot/game_session.h"
#include "boot/script_runner.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/input_event.h"
#include "platform/ui/event_system.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace sw;

namespace {

constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    w = std::stoi(s.substr(0, x));
    h = std::stoi(s.substr(x + 1));
  } catch (...) {
    return false;
  }
  return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

void DeliverInput(GameSession& session, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    // Pointers go to the UI; focus loss, pause and resize also let go of a held finger there.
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

int RunWindow(GameSession& session, int maxFrames) {
  using Clock = std::chrono::steady_clock;
  std::vector<InputEvent> events;
  const auto started = Clock::now();
  auto last = started;
  int frames = 0;
  while (!Application::quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
    ++frames;
    events.clear();
    session.display().PollEvents(events);
    DeliverInput(session, events);
    auto now = Clock::now();
    // A stalled frame (window drag, breakpoint) counts as at most a third of a second, like an
    // engine's maximum frame time: long enough that winding catches up by its fixed steps,
    // short enough that nothing leaps.
    float dt = std::min(MAX_FRAME_TIME, std::chrono::duration<float>(now - last).count());
    last = now;
    session.Frame(dt);
    int fps = Application::targetFrameRate();
    if (fps > 0) {
      auto budget = std::chrono::duration<double>(1.0 / fps);
      auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  Log::Info("Window: {} frames in {:.2f} s ({:.1f} fps)", frames, seconds, seconds > 0 ? frames / seconds : 0.0);
  const FrameTimeSummary wall = session.frameTimes().Wall(), cpu = session.frameTimes().MainThread();
  Log::Info(
      "Window: frame wall time median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms; main thread median {:.2f} ms, "
      "p99 {:.2f} ms, max {:.2f} ms",
      wall.median, wall.p99, wall.max, cpu.median, cpu.p99, cpu.max);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Diagnostics go to standard error, so "--report -" leaves standard output pure JSON.
  spdlog::set_default_logger(spdlog::stderr_color_mt("spoolwright"));
  spdlog::set_pattern("%H:%M:%S.%e %^%l%$ %v");
  CLI::App app{"Spoolwright"};
  bool headless = false;
  std::string dataDir, size, script, report, screenshot;
  float dt = 1.0f / 60.0f;
  int frames = -1;
  std::vector<std::string> prefs;
  app.add_flag("--headless", headless, "Render off-screen with no window (QA runs, CI)");
  app.add_option("--data-dir", dataDir, "Folder for preferences and save files");
  app.add_option("--size", size, "Frame size WxH in pixels (default 540x960 window, 1080x1920 headless)");
  app.add_option("--dt", dt, "Fixed frame duration of a headless run, in seconds")->check(CLI::Range(0.0001, 1.0));
  app.add_option("--pref", prefs, "KEY=VALUE written to the preference store before start");
  app.add_option("--frames", frames,
                 "Frames to run before the script (headless); with the window, quit after that many")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--script", script, "JSON list of input steps (headless)");
  app.add_option("--report", report, "Write the JSON state at the end to FILE, or - for standard output");
  app.add_option("--screenshot", screenshot, "Write a PNG of the final frame (headless)");
  CLI11_PARSE(app, argc, argv);

  SessionOptions options;
  options.display = headless ? DisplayMode::Headless : DisplayMode::Window;
  if (headless) {
    options.width = 1080;
    options.height = 1920;
  } else {
    options.width = 540;
    options.height = 960;
  }
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    Log::Error("--size wants WxH, e.g. 1080x1920");
    return 2;
  }
  options.dataDir = dataDir;
  for (const std::string& p : prefs) {
    auto eq = p.find('=');
    if (eq == std::string::npos || eq == 0) {
      Log::Error("--pref wants KEY=VALUE, got '{}'", p);
      return 2;
    }
    options.prefs.emplace_back(p.substr(0, eq), p.substr(eq + 1));
  }
  nlohmann::json steps = nlohmann::json::array();
  if (!script.empty()) {
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      Log::Error("--script: cannot read {}", script);
      return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ScriptResult parsed = ScriptRunner::Parse(text, steps); !parsed.ok) {
      Log::Error("--script: {}: {}", script, parsed.error);
      return 2;
    }
  }

  GameSession session(options);
  if (!session.ok()) return 2;
  if (!headless) {
    if (session.displayMode() != DisplayMode::Window) {
      Log::Error("No window could be opened (is there a display?); --headless runs without one");
      return 1;
    }
    return RunWindow(session, frames);
  }

  ScriptRunner runner(session, dt);
  for (int i = 0, n = frames >= 0 ? frames : (script.empty() ? 120 : 0); i < n; ++i) session.Frame(dt);
  ScriptResult result = runner.Run(steps);
  if (!result.ok) Log::Error("--script: {}", result.error);
  if (!report.empty() && !ScriptRunner::WriteReport(session.Report(), report)) return 1;
  if (!screenshot.empty() && !session.Screenshot(screenshot)) return 1;
  return result.ok ? 0 : 1;
}
