// CPU cost of one frame of each screen: the whole engine frame (scene update, UI layout and batching,
// draw submission) through the null device, and the UI alone.
#include "boot/game_session.h"
#include "gui/gui_manager.h"
#include "platform/render/graphics_device.h"
#include "platform/ui/ui_renderer.h"

#include <benchmark/benchmark.h>

using namespace sw;

namespace {

// Runs 120 steps of 1/60 s, two simulated seconds, before returning, so startup work stays out of
// the callers' timed loops.
std::unique_ptr<GameSession> Boot(DisplayMode mode) {
  SessionOptions o;
  o.display = mode;
  o.memoryPreferences = true;
  o.prefs = {{"current_level_key", "3"}};
  auto s = std::make_unique<GameSession>(o);
  for (int i = 0; i < 120; ++i) s->Frame(1.0f / 60);
  return s;
}

// Needs a session that has already booted, since the manager's instance is used unchecked. The
// three frames let the switch run before timing starts.
void Show(ScreenTypes t, GameSession& s) {
  GUIManager::Instance()->ShowScreen(t);
  for (int i = 0; i < 3; ++i) s.Frame(1.0f / 60);
}

void ScreenFrame(benchmark::State& state) {
  auto session = Boot(DisplayMode::Null);
  Show(static_cast<ScreenTypes>(state.range(0)), *session);
  for (auto _ : state) session->Frame(1.0f / 60);
  // Read once after the loop, so the counters describe the last frame and are not sums over the
  // iterations.
  const RenderStats& rs = session->display().Device().LastFrameStats();
  state.counters["draw_calls"] = rs.drawCalls;
  state.counters["upload_bytes"] = static_cast<double>(rs.uploadedBytes);
  state.counters["ui_batches"] = UIRenderer::LastStats().batches;
  state.counters["ui_quads"] = UIRenderer::LastStats().quads;
}

void ScreenUiOnly(benchmark::State& state) {
  auto session = Boot(DisplayMode::Null);
  Show(static_cast<ScreenTypes>(state.range(0)), *session);
  GraphicsDevice& device = session->display().Device();
  for (auto _ : state) {
    // No engine frame runs inside this loop, so the pass is begun here by hand, and the screen's
    // state stays as Show left it.
    device.BeginPass(nullptr);
    UIRenderer::Render(device, 1080, 1920);
  }
  state.counters["ui_graphics"] = UIRenderer::LastStats().graphics;
}

void ScreenFrameHeadlessGl(benchmark::State& state) {
  auto session = Boot(DisplayMode::Headless);
  Show(static_cast<ScreenTypes>(state.range(0)), *session);
  for (auto _ : state) session->Frame(1.0f / 60);
}

}  // namespace

// Main = 1, Game = 2, Settings = 8.
BENCHMARK(ScreenFrame)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenUiOnly)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);
// The fixed count stops the library from searching for one: 60 steps of 1/60 s time one simulated
// second per screen.
BENCHMARK(ScreenFrameHeadlessGl)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60);
