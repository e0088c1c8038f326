#pragma once
// One run of the game, as the window, the headless runner and the tests start it: storage, services,
// the engine with its frame hooks, the scenes, and the first scene load.
#include "platform/backends/desktop/desktop_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/frame_times.h"
#include "platform/render/display.h"
#include "platform/services/http_client.h"
#include "platform/services/reachability.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sw {

class Paths;
class PreferenceStore;

enum class DisplayMode { Null, Headless, Window };

struct SessionOptions {
  DisplayMode display = DisplayMode::Null;
  int width = 1080;
  int height = 1920;
  /// Empty: the default data directory (or, with memoryPreferences, a scratch folder of the
  /// session's own, removed with it).
  std::filesystem::path dataDir;
  /// Tests keep preferences in memory; without a dataDir their save files go to a scratch folder,
  /// so a test never writes into a player's data.
  bool memoryPreferences = false;
  /// KEY=VALUE pairs written through the real store before the game starts.
  std::vector<std::pair<std::string, std::string>> prefs;
  /// A display that cannot be made falls back to the null display; without this the session
  /// stops before it touches the data directory.
  bool fallbackToNullDisplay = true;
  /// A data directory that cannot be written stops the session (QA runs must keep what they
  /// write); without this the game goes on with preferences in memory and tells the player.
  bool requireWritableData = false;
  /// The desktop ad service's fill, timings and simulated player (the --ads modes).
  DesktopAdSettings ads;
  /// None: the device's own answer; --offline sets NotReachable (tests pin it either way).
  std::optional<InternetReachability> reachability;
  /// Tests: an ad service of their own (a scripted fake) instead of the desktop one.
  std::function<std::unique_ptr<IAdNetwork>()> makeAdNetwork;
  /// QA: the level number to start on, straight into play; the stored progress is left alone.
  std::optional<int> startLevel;
  /// Members of the services settings (consentHost=..., see docs/SERVICES.md) that override the
  /// data directory's file.
  std::vector<std::pair<std::string, std::string>> serviceSettings;
  /// Where the gallery's shared pictures go; empty: the player's pictures folder (a test's session
  /// with preferences in memory: its data folder).
  std::filesystem::path picturesDir;
  /// Stores consent before the first scene, as an accept in an earlier run would have.
  bool acceptConsent = false;
  /// Tests: an HTTP client of their own instead of the curl one.
  std::function<std::unique_ptr<IHttpClient>()> makeHttp;
};

/// Why a session could not start.
/// Why a session did not start. BadTuning: a tuning file under the resources' data/ is missing or
/// damaged (the line naming the file and the key is logged); nothing was opened or written.
enum class SessionFailure { None, BadPref, NoDisplay, DataDirUnusable, BadTuning };

class GameSession {
 public:
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// False when the session could not start as asked (failure() says why; the error is logged).
  bool ok() const { return failure_ == SessionFailure::None; }
  SessionFailure failure() const { return failure_; }
  /// False when progress lasts only for this run (preferences in memory).
  bool keepsProgress() const { return keepsProgress_; }
  /// The display the session really got (a window or headless display that cannot be made falls
  /// back to the null display).
  DisplayMode displayMode() const { return mode_; }
  /// One engine frame, then the display shows it (or closes its books, headless).
  void Frame(float dt);
  Engine& engine() { return *engine_; }
  Display& display() { return *display_; }
  /// The composed frame (3D and UI) of the last render, read back from the display.
  Image CaptureFrame();
  /// The frame CaptureFrame would give, as a PNG file, read and encoded a band of rows at a time.
  bool WriteFramePng(const std::string& path);
  /// A PNG of the last frame that drew something: if none has yet (the first frames show nothing
  /// while the first scenes load), frames run until one does, with a warning. False, with the
  /// reason logged, when the picture cannot be written.
  bool Screenshot(const std::string& path);
  /// True when the last frame drew something beyond clearing the screen.
  bool LastFrameHasPicture();

  /// A harness warning: logged now, and listed under "warnings" in every later report.
  void Warn(const std::string& text);
  const std::vector<std::string>& warnings() const { return warnings_; }

  /// The game's state for the QA harness; keys stay stable across versions.
  nlohmann::json Report() const;
  /// What the frames of this session cost so far (each Frame, presenting included).
  const FrameTimes& frameTimes() const { return frameTimes_; }

  /// Applies a preference given by its key literal; false if the key is unknown or the text bad.
  static bool ApplyPref(const std::string& key, const std::string& value);

 private:
  bool OpenDisplay(const SessionOptions& options);
  bool OpenStorage(const SessionOptions& options);
  void Render();
  SessionFailure failure_ = SessionFailure::None;
  bool keepsProgress_ = false;
  std::vector<std::string> warnings_;
  DisplayMode mode_ = DisplayMode::Null;
  std::unique_ptr<Paths> paths_;
  /// The scratch data folder of a session in memory, removed when it ends; empty otherwise.
  std::filesystem::path scratchDataDir_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Engine> engine_;
  FrameTimes frameTimes_;
};

}  // namespace sw
