#include "boot/game_session.h"

#include "boot/pref_table.h"
#include "boot/session_report.h"
#include "content/scenes/scenes.h"
#include "model/saves/saves.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/services.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "platform/storage/preference_store.h"
#include "platform/text/font.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_renderer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sw {

namespace {

std::filesystem::path ResourcesDir() {
  if (const char* env = std::getenv("SPOOLWRIGHT_ASSETS"); env && *env) return env;
  return SPOOLWRIGHT_ASSETS_DIR;
}

std::shared_ptr<Font> GameFont(const std::filesystem::path& resources) {
  // One font for the whole game, read once per process.
  static std::shared_ptr<Font> font = [&] {
    std::filesystem::path file = resources / "fonts" / "Quicksand-Bold.ttf";
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = Font::Load(bytes);
    if (!f) Log::Error("Font: cannot load {}", file.string());
    return f;
  }();
  return font;
}

}  // namespace

bool GameSession::ApplyPref(const std::string& key, const std::string& value) {
  if (!CheckPref(key, value).empty()) return false;
  FindPref(key)->write(value);
  return true;
}

GameSession::GameSession(const SessionOptions& options) {
  paths_ = std::make_unique<Paths>();
  if (!options.dataDir.empty()) paths_->SetDataDir(options.dataDir);
  paths_->SetResourcesDir(ResourcesDir());
  if (options.memoryPreferences)
    store_ = std::make_unique<MemoryPreferenceStore>();
  else
    store_ = OpenPreferenceStore(paths_->DataDir());
  Saves::Install(*store_, *paths_);
  // All or nothing: a command line with one bad value writes none of them.
  for (auto& [key, value] : options.prefs) {
    if (std::string why = CheckPref(key, value); !why.empty()) {
      Log::Error("{}", why);
      ok_ = false;
    }
  }
  if (ok_)
    for (auto& [key, value] : options.prefs) FindPref(key)->write(value);

  // A window or a headless display that cannot be made falls back to the null display, so the
  // game still runs (and says so); the caller decides whether that is good enough.
  if (options.display == DisplayMode::Window)
    display_ = Display::CreateWindow(options.width, options.height, "Spoolwright");
  else if (options.display == DisplayMode::Headless)
    display_ = Display::CreateHeadless(options.width, options.height);
  mode_ = options.display;
  if (!display_) {
    if (options.display != DisplayMode::Null) Log::Error("No display could be made; going on without pictures");
    display_ = Display::CreateNull(options.width, options.height);
    mode_ = DisplayMode::Null;
  }

  UI::SetDefaultFont(GameFont(paths_->ResourcesDir()));
  engine_ = std::make_unique<Engine>();
  Physics::Install(PhysicsWorld::CreateBullet());
  Screen::SetSize(display_->Width(), display_->Height());
  engine_->hooks().input = [] { EventSystem::ProcessQueued(); };
  engine_->hooks().render = [this] { Render(); };
  SceneRenderer::SetDevice(&display_->Device());
  RegisterGameScenes();
  SceneManager::LoadSceneAsync(CONSENT_SCENE, LoadSceneMode::Single);
}

GameSession::~GameSession() {
  engine_.reset();
  EventSystem::Reset();
  Saves::ResetForTests();
  Services::Reset();
}

void GameSession::Frame(float dt) {
  frameTimes_.Begin();
  if (display_->Width() != Screen::width() || display_->Height() != Screen::height())
    Screen::SetSize(display_->Width(), display_->Height());
  engine_->Frame(dt);
  display_->Present();
  frameTimes_.End();
}

void GameSession::Render() {
  GraphicsDevice& device = display_->Device();
  SceneRenderer::RenderCameras(device, Color::Black());
  device.BeginPass(nullptr);
  UIRenderer::Render(device, display_->Width(), display_->Height());
}

Image GameSession::CaptureFrame() {
  GraphicsDevice& device = display_->Device();
  device.BeginPass(nullptr);
  return device.ReadPixels(0, 0, display_->Width(), display_->Height());
}

bool GameSession::Screenshot(const std::string& path) { return CaptureFrame().WritePng(path); }

nlohmann::json GameSession::Report() const {
  nlohmann::json r = BuildSessionReport();
  auto summary = [](const FrameTimeSummary& s) {
    return nlohmann::json{{"median", s.median}, {"p99", s.p99}, {"max", s.max}, {"first", s.first}};
  };
  r["frameTimes"] = {{"frames", frameTimes_.frames()},
                     {"wallMs", summary(frameTimes_.Wall())},
                     {"mainThreadMs", summary(frameTimes_.MainThread())}};
  return r;
}

}  // namespace sw
