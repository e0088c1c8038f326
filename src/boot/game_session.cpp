#include "boot/game_session.h"

#include "boot/ad_services.h"
#include "boot/device_services.h"
#include "boot/network_services.h"
#include "boot/pref_table.h"
#include "boot/report_ads.h"
#include "boot/resource_folders.h"
#include "boot/session_report.h"
#include "content/scenes/scenes.h"
#include "content/tuning/tuning.h"
#include "core/application_manager.h"
#include "model/saves/saves.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/png_row_writer.h"
#include "platform/services/services.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "platform/storage/preference_store.h"
#include "platform/text/font.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_renderer.h"
#include "services/sound_effects.h"
#include "ui/progress_notice.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sw {

namespace {

std::filesystem::path ResourcesDir() { return ResourceFoldersOfThisRun().resources; }

// What the build makes from the sources in the tree (the targets file, the level catalogue).
std::filesystem::path GeneratedResourcesDir() { return ResourceFoldersOfThisRun().generated; }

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

// Can the game keep files in dir? Made if missing, then tried with a small file of its own, since
// a folder can exist and still refuse writes (read-only mounts, another user's folder).
bool DataDirWritable(const std::filesystem::path& dir, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return why = "cannot create it: " + ec.message(), false;
  if (!std::filesystem::is_directory(dir, ec)) return why = "it is not a folder", false;
  const std::filesystem::path probe = dir / ".spoolwright-write-check";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "ok";
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(probe, ignored);
      return why = "cannot write in it", false;
    }
  }
  std::filesystem::remove(probe, ec);
  return true;
}

bool GameSession::OpenDisplay(const SessionOptions& options) {
  if (options.display == DisplayMode::Window)
    display_ = Display::CreateWindow(options.width, options.height, "Spoolwright");
  else if (options.display == DisplayMode::Headless)
    display_ = Display::CreateHeadless(options.width, options.height);
  mode_ = options.display;
  if (display_) return true;
  mode_ = DisplayMode::Null;
  if (options.display != DisplayMode::Null && !options.fallbackToNullDisplay) {
    failure_ = SessionFailure::NoDisplay;
    return false;
  }
  // Headless the game still runs without pictures (and says so); the caller decides whether
  // that is good enough.
  if (options.display != DisplayMode::Null) Log::Error("No display could be made; going on without pictures");
  display_ = Display::CreateNull(options.width > 0 ? options.width : 1080, options.height > 0 ? options.height : 1920);
  return true;
}

namespace {

/// A fresh folder of its own under the system's temporary folder; empty when none can be made.
std::filesystem::path MakeScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "spoolwright-session-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    Log::Error("No scratch data folder could be made; save files of this run go to the default data folder");
    return {};
  }
  return pattern;
}

}  // namespace

bool GameSession::OpenStorage(const SessionOptions& options) {
  paths_ = std::make_unique<Paths>();
  paths_->SetResourcesDir(ResourcesDir());
  if (options.memoryPreferences && options.dataDir.empty()) scratchDataDir_ = MakeScratchDir();
  const std::filesystem::path dir = !options.dataDir.empty()   ? options.dataDir
                                    : !scratchDataDir_.empty() ? scratchDataDir_
                                                               : Paths::DefaultDataDir();
  // Save files go to the data directory whatever holds the preferences.
  paths_->SetDataDir(dir);
  paths_->AddResourcesDir(GeneratedResourcesDir());
  if (options.memoryPreferences) {
    store_ = std::make_unique<MemoryPreferenceStore>();
    return true;
  }
  std::string why;
  if (!DataDirWritable(dir, why)) {
    if (options.requireWritableData) {
      Log::Error("Data directory {}: {}; nothing of this run could be kept, so it stops here (use another --data-dir)",
                 dir.string(), why);
      failure_ = SessionFailure::DataDirUnusable;
      return false;
    }
    Log::Error("Data directory {}: {}; progress lasts only for this run", dir.string(), why);
    store_ = std::make_unique<MemoryPreferenceStore>();
    return true;
  }
  store_ = OpenPreferenceStore(paths_->DataDir());
  keepsProgress_ = store_->IsPersistent();
  if (!keepsProgress_ && options.requireWritableData) {
    Log::Error("Data directory {}: the preferences file cannot be used; the run stops here", dir.string());
    failure_ = SessionFailure::DataDirUnusable;
    return false;
  }
  return true;
}

GameSession::GameSession(const SessionOptions& options) {
  // Tuning first: a game that cannot trust its own values opens no display and touches no file.
  if (std::optional<std::string> error = Tuning::Load(ResourcesDir())) {
    Log::Error("Tuning: {}", *error);
    failure_ = SessionFailure::BadTuning;
    return;
  }
  // The display comes next: a window that cannot open stops the run before anything is written.
  if (!OpenDisplay(options)) return;
  if (!OpenStorage(options)) return;
  Saves::Install(*store_, *paths_);
  // All or nothing: a command line with one bad value writes none of them.
  for (auto& [key, value] : options.prefs) {
    if (std::string why = CheckPref(key, value); !why.empty()) {
      Log::Error("{}", why);
      failure_ = SessionFailure::BadPref;
    }
  }
  if (ok())
    for (auto& [key, value] : options.prefs) FindPref(key)->write(value);

  UI::SetDefaultFont(GameFont(paths_->ResourcesDir()));
  engine_ = std::make_unique<Engine>();
  Physics::Install(PhysicsWorld::CreateBullet());
  SceneRenderer::SetDevice(&display_->Device());
  InstallNetworkServices(options, *paths_, keepsProgress_ && !options.memoryPreferences, mode_ == DisplayMode::Window);
  InstallAdServices(options);
  InstallDeviceServices(mode_);
  InstallPictureSaver(options, *paths_);
  StartAdsReport();
  Screen::SetSize(display_->Width(), display_->Height());
  engine_->hooks().input = [] {
    EventSystem::ProcessQueued();
    DispatchAdNotifications();
    DispatchNetworkServices();
    DispatchDeviceServices();
  };
  engine_->hooks().render = [this] { Render(); };
  SceneRenderer::SetDevice(&display_->Device());
  ApplicationManager::StartLevelOverride = options.startLevel;
  // The player of a window hears it on screen; tests keep preferences in memory on purpose.
  if (!keepsProgress_ && !options.memoryPreferences) ProgressNotice::Request();
  RegisterGameScenes();
  // Where frames are drawn for real, a big scene is built over several frames (behind the
  // start-up cover) rather than stalling one; where nothing is drawn there is nothing to hide.
  SceneManager::SetBuildInSteps(display_->Device().Backend() != GraphicsBackend::Null);
  SceneManager::LoadSceneAsync(CONSENT_SCENE, LoadSceneMode::Single);
}

GameSession::~GameSession() {
  engine_.reset();
  ApplicationManager::StartLevelOverride.reset();
  EventSystem::Reset();
  Saves::ResetForTests();
  SoundEffects::Reset();
  Services::Reset();
  if (!scratchDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchDataDir_, ec);
  }
}

void GameSession::Frame(float dt) {
  if (!engine_) return;  // a session that did not start runs nothing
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
  // Pictures made behind the start-up cover go up a few a frame, so the frame that first shows
  // them (the game screen's first, above all) does not make all their copies at once: a quarter
  // of a megabyte at a time for up to 4 ms of each frame (a trilinear picture's smaller copies
  // alone take a few milliseconds on a software rasteriser).
  constexpr std::size_t UPLOAD_AHEAD_STEP_BYTES = std::size_t{256} << 10;
  constexpr std::chrono::microseconds UPLOAD_AHEAD_TIME{4000};
  const auto start = std::chrono::steady_clock::now();
  while (device.UploadAhead(UPLOAD_AHEAD_STEP_BYTES) > 0 &&
         std::chrono::steady_clock::now() - start < UPLOAD_AHEAD_TIME) {
  }
}

Image GameSession::CaptureFrame() {
  // A window's back buffer is undefined once shown: draw the same state again to read it.
  if (mode_ == DisplayMode::Window) Render();
  GraphicsDevice& device = display_->Device();
  device.BeginPass(nullptr);
  return device.ReadPixels(0, 0, display_->Width(), display_->Height());
}

bool GameSession::LastFrameHasPicture() {
  const RenderStats& stats = display_->Device().LastFrameStats();
  return stats.screenDrawCalls > 0 || stats.colorCopies > 0;
}

void GameSession::Warn(const std::string& text) {
  spdlog::warn("{}", text);
  warnings_.push_back(text);
}

bool GameSession::Screenshot(const std::string& path) {
  // Ten seconds of frames is far more than the first screen needs.
  constexpr int MAX_FRAMES_TO_A_PICTURE = 600;
  if (!LastFrameHasPicture()) {
    const std::uint64_t from = engine_->frameCount;
    for (int i = 0; i < MAX_FRAMES_TO_A_PICTURE && !LastFrameHasPicture(); ++i)
      Frame(Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60.0f);
    Warn(fmt::format("screenshot {}: frame {} had drawn nothing yet; the picture is of frame {}, the first that did",
                     path, from, engine_->frameCount));
  }
  if (!WriteFramePng(path)) {
    Log::Error("Screenshot: cannot write {}", path);
    return false;
  }
  return true;
}

bool GameSession::WriteFramePng(const std::string& path) {
  // The same frame CaptureFrame reads, read and written a band of rows at a time: a whole
  // 1080 x 1920 frame and the encoder's copies of it would be the run's largest allocation.
  if (mode_ == DisplayMode::Window) Render();
  GraphicsDevice& device = display_->Device();
  device.BeginPass(nullptr);
  const int width = display_->Width(), height = display_->Height();
  PngRowWriter png(path, width, height);
  constexpr int BAND_ROWS = 64;
  Image band;
  // The file runs top row first; the frame's rows run bottom up.
  for (int top = height; top > 0 && png.ok(); top -= BAND_ROWS) {
    const int rows = std::min(BAND_ROWS, top);
    device.ReadPixels({0, top - rows, width, rows}, band);
    for (int row = rows - 1; row >= 0; --row) png.WriteRow(band.Row(row));
  }
  return png.Finish();
}

nlohmann::json GameSession::Report() const {
  nlohmann::json r = BuildSessionReport();
  auto summary = [](const FrameTimeSummary& s) {
    return nlohmann::json{{"median", s.median}, {"p99", s.p99}, {"max", s.max}, {"first", s.first}};
  };
  nlohmann::json slowest = nlohmann::json::array();
  for (const SlowFrame& f : frameTimes_.Slowest(5))
    slowest.push_back({{"index", f.index}, {"wallMs", f.wallMs}, {"mainThreadMs", f.mainThreadMs}});
  r["frameTimes"] = {{"frames", frameTimes_.frames()},
                     {"wallMs", summary(frameTimes_.Wall())},
                     {"mainThreadMs", summary(frameTimes_.MainThread())},
                     {"slowest", std::move(slowest)}};
  r["warnings"] = warnings_;
  if (auto g = display_->Geometry()) {
    auto rect = [](const DesktopRect& d) {
      return nlohmann::json{{"x", d.x}, {"y", d.y}, {"width", d.width}, {"height", d.height}};
    };
    r["window"] = {{"frame", rect(g->window)}, {"usable", rect(g->usable)}};
  }
  return r;
}

}  // namespace sw
