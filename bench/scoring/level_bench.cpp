// Building a level and reading its progress.
//
// LevelBuild: from the restart of the game scene (the old scene unloads, "GameScene" loads, the
// level and its coil are built, the screen is shown behind the lifting cover) until the level's
// three target pictures exist: the whole wait of a player between two levels. Frames run back to
// back at the fixed step, so the figure is the work, not the frame pacing. On the null device the
// frames draw nothing; on headless GL (llvmpipe) every frame draws the whole scene on the CPU.
//
// ProgressRead: one read of the player's coil's progress (form, colour and decoration measures,
// the log line) on a late level with its rings wound and painted and its decorations placed.
#include "boot/game_session.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/idecoration.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "model/game_events.h"
#include "scoring/coil_progress_controller.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>

using namespace sw;

namespace {

constexpr float DT = 1.0f / 60.0f;
/// A late level: five colours and four decorations.
constexpr const char* LATE_LEVEL = "30";

/// The level exists and the cover is down: a touch reaches the game screen.
bool LevelTouchable() {
  GameController* gc = GameController::Instance();
  GUIManager* gui = GUIManager::Instance();
  return gc && gc->CurrentLevel() && gui && !gui->IsTransactionShown();
}

bool LevelReady() {
  GameController* gc = GameController::Instance();
  return LevelTouchable() && gc->TargetCoilCreater() && gc->TargetCoilCreater()->IsReady();
}

std::unique_ptr<GameSession> Boot(DisplayMode mode) {
  SessionOptions o;
  o.display = mode;
  o.memoryPreferences = true;
  o.prefs = {{"current_level_key", LATE_LEVEL}};
  auto s = std::make_unique<GameSession>(o);
  for (int i = 0; i < 600 && !LevelReady(); ++i) s->Frame(DT);
  return s;
}

/// Keeps the per-read log line off the terminal while it is still formatted.
struct QuietLog {
  std::shared_ptr<spdlog::logger> before = spdlog::default_logger();
  QuietLog() {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
  }
  ~QuietLog() { spdlog::set_default_logger(before); }
};

void LevelBuild(benchmark::State& state) {
  QuietLog quiet;
  auto session = Boot(static_cast<DisplayMode>(state.range(0)));
  using Clock = std::chrono::steady_clock;
  int frames = 0, touchableFrames = 0;
  double touchableMs = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    GameEvents::OnGameRestarted.Raise();
    frames = 0;
    bool touchable = false;
    while (!LevelReady()) {
      session->Frame(DT);
      ++frames;
      if (!touchable && LevelTouchable()) {
        touchable = true;
        touchableFrames = frames;
        touchableMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      }
    }
  }
  state.counters["frames"] = frames;
  state.counters["touchable_frames"] = touchableFrames;
  state.counters["touchable_ms"] = touchableMs / static_cast<double>(state.iterations());
}

class PlacedDecoration : public Component, public IDecoration {
 public:
  std::string _id;
  const std::string& Id() const override { return _id; }
};

void ProgressRead(benchmark::State& state) {
  QuietLog quiet;
  auto session = Boot(DisplayMode::Null);
  Coil* coil = GameController::Instance()->GetCoil();
  auto* progress = coil->GetComponent<CoilProgressController>();
  for (DeformElement* ring : coil->AllElements()) {
    if (ring->IsAvailable()) ring->SetHeight(ring->TargetHeight() * 0.98f);
    ring->SetColor(ring->TargetColor());
  }
  for (const DecorationInfo& d : progress->TargetInfo()._decorationInfos) {
    GameObject* go = GameObject::Create("Decoration_" + d._id, coil->Root());
    go->transform()->SetLocalPosition(d._localPosition.ToVector3() + Vector3(0.05f, 0, 0));
    go->AddComponent<PlacedDecoration>()->_id = d._id;
  }
  float value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(value = progress->Progress());
  state.counters["progress"] = value;
  state.counters["decorations"] = static_cast<double>(progress->TargetInfo()._decorationInfos.size());
}

}  // namespace

// Null = 0, Headless = 1.
BENCHMARK(LevelBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(ProgressRead)->Unit(benchmark::kMicrosecond);
