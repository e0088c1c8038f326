/*
 * Plays a JSON script of player actions against a game session. Run parses every step before the
 * first one acts, so a malformed script fails with the game untouched; then it waits for the first
 * screen and passes the steps to Step one by one, which parses each again and carries it out. The
 * game moves on through frame_, whose false means the window was closed and ends the script.
 * Pointer input is queued and needs a following frame to take effect, so those steps run one
 * themselves.
 */
#include "boot/script_runner.h"

#include "boot/autoplay.h"
#include "boot/flow_steps.h"
#include "boot/game_session.h"
#include "boot/report_ads.h"
#include "boot/report_brush.h"
#include "boot/report_gallery.h"
#include "boot/report_rewards.h"
#include "boot/report_scoring.h"
#include "boot/share_steps.h"
#include "boot/store_steps.h"
#include "core/game_controller.h"
#include "gui/gui_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/input_event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"
#include "services/consent_status.h"

#include <spdlog/fmt/fmt.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace sw {

namespace {

// Pointer positions beyond this are mistakes, and far below where a float would lose whole pixels.
constexpr double MAX_COORDINATE = 1e6;

// A new kind needs a branch in ParseStep and a case in Step. The switch there has no default, so a
// kind without a case would count as done with nothing happening.
enum class StepKind {
  Frames,
  Wait,
  Down,
  Move,
  Up,
  Click,
  Report,
  Screenshot,
  Key,
  Resize,
  PaintColor,
  Store,
  Ads,
  Swipe,
  NextLevel,
  Targets,
  Autoplay,
  AutoplaySkill,
  Reward,
  WaitFor
};

// One flat record for all kinds: ParseStep fills just the fields its kind uses, and the others
// keep their defaults.
struct ParsedStep {
  StepKind kind = StepKind::Frames;
  std::int64_t frames = 0;
  Vector2 point{0};
  std::string text;
  /// For a store step: which one ("buy", "select", "claim").
  std::string verb;
  int width = 0;
  int height = 0;
  nlohmann::json paint;
  /// The step's own key, for steps whose meaning lives elsewhere (the ad steps).
  std::string key;
  float skill = 1.0f;
};

// The shortest decimal that reads back as the same double. A float is widened first and can show
// more digits: 0.1f prints as 0.10000000149011612.
std::string Plain(double v) { return fmt::format("{}", v); }

// A whole number in [lo, hi], whatever JSON type it came as; never converts before the range check.
bool ReadCount(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // Unsigned numbers go first because is_number_integer is true for them too, and a huge one would
  // turn negative as a signed value: 18446744073709551615 would become -1. A number written as 5.0
  // is a float and is refused.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // hi must not be negative, since this cast would turn it into a huge limit.
    if (u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
  } else {
    return false;
  }
  // On false, out may already hold the value that is out of range, so callers use it only on true.
  return out >= lo && out <= hi;
}

bool ReadPoint(const nlohmann::json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  const double x = v[0].get<double>(), y = v[1].get<double>();
  // Checked as doubles, before the narrowing to float; out is left alone when a check fails.
  if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MAX_COORDINATE || std::abs(y) > MAX_COORDINATE)
    return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Runs twice for a step, from Check before the script starts and from Step when its turn comes, so
// it must not change the game. The error it sets has no step number; the callers add that. dt is
// needed only for "wait", whose seconds become frames.
std::optional<ParsedStep> ParseStep(const nlohmann::json& step, float dt, std::string& error) {
  if (!step.is_object() || step.size() != 1) return error = "a step is an object with one key", std::nullopt;
  const auto it = step.begin();
  const std::string key = it.key();
  const nlohmann::json& value = it.value();
  ParsedStep s;
  const std::string sideRange = fmt::format("from {} to {}", ScriptRunner::MIN_SIDE, ScriptRunner::MAX_SIDE);
  if (key == "frames") {
    s.kind = StepKind::Frames;
    if (!ReadCount(value, 0, ScriptRunner::MAX_FRAMES, s.frames))
      return error =
                 fmt::format("frames wants a whole count from 0 to {}, got {}", ScriptRunner::MAX_FRAMES, value.dump()),
             std::nullopt;
  } else if (key == "wait") {
    s.kind = StepKind::Wait;
    const double maxSeconds = static_cast<double>(ScriptRunner::MAX_FRAMES) * dt;
    // A value that is not a number becomes -1, because get would throw on a string or an object.
    const double seconds = value.is_number() ? value.get<double>() : -1.0;
    if (!value.is_number() || !std::isfinite(seconds) || seconds < 0 || seconds > maxSeconds)
      return error = fmt::format("wait wants seconds from 0 to {} (that many frames of {} s), got {}",
                                 Plain(maxSeconds), Plain(dt), value.dump()),
             std::nullopt;
    // Rounds up, so a part of a frame costs a whole one: at 0.25 s a frame, 0.6 s is 2.4 frames
    // and runs 3, while 0.5 s runs 2. The small subtraction keeps a quotient that lands up to a
    // millionth above a whole count from adding a frame.
    s.frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-6));
  } else if (key == "down" || key == "move" || key == "up") {
    s.kind = key == "down" ? StepKind::Down : key == "move" ? StepKind::Move : StepKind::Up;
    if (!ReadPoint(value, s.point))
      return error = fmt::format("{} wants [x, y] in pixels, each within {}, got {}", key, Plain(MAX_COORDINATE),
                                 value.dump()),
             std::nullopt;
  } else if (key == "click") {
    s.kind = StepKind::Click;
    if (!value.is_string()) return error = "click wants an object name", std::nullopt;
    s.text = value.get<std::string>();
  } else if (key == "report" || key == "screenshot") {
    s.kind = key == "report" ? StepKind::Report : StepKind::Screenshot;
    if (!value.is_string()) return error = key + " wants a file", std::nullopt;
    s.text = value.get<std::string>();
    // Only a report may go to standard output as "-". As Check parses all steps up front, the
    // folder has to exist before the script starts, even if an earlier "targets" step would create
    // it.
    if (std::string why = ScriptRunner::CheckOutputPath(s.text, key == "report"); !why.empty())
      return error = key + " " + s.text + ": " + why, std::nullopt;
  } else if (IsStoreStep(key)) {
    s.kind = StepKind::Store;
    if (!value.is_string()) return error = key + " wants an item id", std::nullopt;
    s.verb = key;
    s.text = value.get<std::string>();
  } else if (key == "targets") {
    s.kind = StepKind::Targets;
    // The folder need not exist yet, since WriteTargetPictures creates it.
    if (!value.is_string() || value.get<std::string>().empty()) return error = "targets wants a folder", std::nullopt;
    s.text = value.get<std::string>();
  } else if (key == "key") {
    s.kind = StepKind::Key;
    if (!value.is_string() || value.get<std::string>() != "back")
      return error = "key wants \"back\" (Escape, a phone's back button), got " + value.dump(), std::nullopt;
    s.text = value.get<std::string>();
  } else if (key == "resize") {
    s.kind = StepKind::Resize;
    std::int64_t w = 0, h = 0;
    if (!value.is_array() || value.size() != 2 ||
        !ReadCount(value[0], ScriptRunner::MIN_SIDE, ScriptRunner::MAX_SIDE, w) ||
        !ReadCount(value[1], ScriptRunner::MIN_SIDE, ScriptRunner::MAX_SIDE, h))
      return error =
                 fmt::format("resize wants [width, height] in whole pixels, each {}, got {}", sideRange, value.dump()),
             std::nullopt;
    // ReadCount has already held both sides to the allowed range, so the narrowing to int follows
    // that check.
    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
  } else if (key == "nextLevel") {
    s.kind = StepKind::NextLevel;
    // The value carries no choice: false is refused, not taken as "skip this step".
    if (!value.is_boolean() || !value.get<bool>()) return error = "nextLevel wants true", std::nullopt;
  } else if (key == "swipe") {
    s.kind = StepKind::Swipe;
    if (!value.is_string() || (value.get<std::string>() != "left" && value.get<std::string>() != "right"))
      return error = "swipe wants \"left\" or \"right\" (the way the finger moves), got " + value.dump(), std::nullopt;
    s.text = value.get<std::string>();
  } else if (key == "paintColor") {
    s.kind = StepKind::PaintColor;
    if (!IsPaintColor(value)) return error = "paintColor wants [r, g, b, a], got " + value.dump(), std::nullopt;
    s.paint = value;
  } else if (key == "autoplay") {
    s.kind = StepKind::Autoplay;
    // Refusing an unknown target here is what lets Step dereference ParseTarget's result without a
    // test.
    if (!value.is_string() || !Autoplay::ParseTarget(value.get<std::string>()))
      return error = "autoplay wants \"all\" or a stage (\"Twist\", \"Color\", \"Decoration\"), got " + value.dump(),
             std::nullopt;
    s.text = value.get<std::string>();
  } else if (key == "autoplaySkill") {
    s.kind = StepKind::AutoplaySkill;
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 || value.get<double>() > 1)
      return error = "autoplaySkill wants a number from 0 to 1, got " + value.dump(), std::nullopt;
    s.skill = value.get<float>();
  } else if (IsAdsStep(key)) {
    s.kind = StepKind::Ads;
    if (std::string why = CheckAdsStep(key, value); !why.empty()) return error = why, std::nullopt;
    s.key = key;
    // get throws on anything but a string, so CheckAdsStep has to refuse other types. The reward
    // and waitFor branches below rely on their checks in the same way.
    s.text = value.get<std::string>();
  } else if (IsRewardStep(key)) {
    s.kind = StepKind::Reward;
    if (std::string why = CheckRewardStep(value); !why.empty()) return error = why, std::nullopt;
    s.text = value.get<std::string>();
  } else if (IsWaitForStep(key)) {
    s.kind = StepKind::WaitFor;
    if (std::string why = CheckWaitForStep(value); !why.empty()) return error = why, std::nullopt;
    s.text = value.get<std::string>();
  } else {
    return error = "unknown step '" + key + "'", std::nullopt;
  }
  return s;
}

std::string PointText(Vector2 p) { return fmt::format("[{}, {}]", p.x, p.y); }

}  // namespace

ScriptRunner::ScriptRunner(GameSession& session, float dt, FrameFn frame)
    : session_(session), dt_(dt), frame_(std::move(frame)) {
  // Without a frame function of its own the runner drives the session directly and never reports a
  // closed window. The lambda holds this, so such a runner must stay at its address.
  if (!frame_)
    frame_ = [this] {
      session_.Frame(dt_);
      return true;
    };
}

// Stops at the first frame that reports a closed window. A count of zero runs nothing and returns
// true.
bool ScriptRunner::Frames(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    if (!frame_()) return false;
  return true;
}

// An empty answer means the path will do; otherwise it is the reason. Nothing is created or opened
// here, so the write itself can still fail later and is checked again then.
std::string ScriptRunner::CheckOutputPath(const std::string& path, bool dashIsStdout) {
  namespace fs = std::filesystem;
  if (path == "-" && dashIsStdout) return {};
  if (path.empty()) return "no file name";
  std::error_code ec;
  const fs::path p(path);
  // The error_code overload returns false for a path that does not exist, where the other one
  // could throw.
  if (fs::is_directory(p, ec)) return "is a folder; give a file name in it";
  // A bare name such as "out.json" has no parent path, so the current folder is the one to check.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written";
  return {};
}

bool ScriptRunner::WriteReport(const nlohmann::json& report, const std::string& target) {
  std::string text = report.dump(2);
  if (target == "-") {
    std::cout << text << std::endl;
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(target);
  if (out) out << text << '\n';
  // One test covers both a file that did not open and a write that failed, since either leaves the
  // stream in a failed state.
  if (!out) {
    Log::Error("Report: cannot write {}", target);
    return false;
  }
  return true;
}

ScriptResult ScriptRunner::Parse(std::string_view text, nlohmann::json& steps) {
  // With exceptions off, malformed text yields a discarded value. steps is overwritten either way,
  // so it is of use only when the result is a success.
  steps = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (steps.is_discarded()) return {false, "not JSON"};
  if (!steps.is_array()) return {false, "a script is a JSON array of steps"};
  return {};
}

std::string ScriptRunner::Check(const nlohmann::json& steps, float dt) {
  if (!steps.is_array()) return "a script is a JSON array of steps";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string error;
    // Stops at the first bad step and counts from 1, so steps[0] is reported as "step 1".
    if (!ParseStep(steps[i], dt, error)) return "step " + std::to_string(i + 1) + ": " + error;
  }
  return {};
}

namespace {

bool ScreenReady() {
  GUIManager* gui = GUIManager::Instance();
  if (!gui || !gui->ActiveScreen() || gui->IsTransactionShown()) return false;
  // The level is built on the frame after its screen shows; a press before it has no coil.
  GameController* gc = GameController::Instance();
  // Without a game controller there is no level to wait for, so the screen alone is enough.
  return !gc || gc->CurrentLevel() != nullptr;
}

}  // namespace

bool ScriptRunner::WaitForFirstScreen() {
  auto ready = [] {
    // A first start stops at the consent screen: that is the first screen a script meets.
    return ConsentStatus::Current().state == ConsentState::Shown || ScreenReady();
  };
  // The consent query ends by its own time-out, in wall time: its frames do not count, so a fast
  // headless run still waits it out.
  for (int i = 0; i < MAX_FRAMES_TO_FIRST_SCREEN && !ready();) {
    if (!frame_()) return false;
    if (ConsentStatus::Current().state != ConsentState::Querying) ++i;
  }
  // Asked once more because the loop can also end at its limit. After a failure the flag stays
  // false, and the next Run waits again.
  waitedForFirstScreen_ = ready();
  return waitedForFirstScreen_;
}

// Returns false with the reason in error, to which Run adds the step number. Warnings go straight
// to the session, so they carry the number themselves.
bool ScriptRunner::Step(std::size_t index, const nlohmann::json& json, std::string& error) {
  std::optional<ParsedStep> step = ParseStep(json, dt_, error);
  if (!step) return false;
  const std::string where = "step " + std::to_string(index + 1);
  // These are running totals, so they are noted before the step acts; a difference afterwards
  // shows what this step's own press or click did.
  const std::uint64_t missedBefore = EventSystem::MissedPressCount();
  const std::uint64_t clicksBefore = EventSystem::ClickCount();
  bool running = true;
  switch (step->kind) {
    case StepKind::Frames:
    case StepKind::Wait: running = Frames(step->frames); break;
    case StepKind::Down:
    case StepKind::Move:
    case StepKind::Up: {
      const PointerAction action = step->kind == StepKind::Down   ? PointerAction::Down
                                   : step->kind == StepKind::Move ? PointerAction::Move
                                                                  : PointerAction::Up;
      // The event is only queued here, and the frame that follows delivers it.
      EventSystem::Enqueue({action, 0, step->point});
      running = Frames(1);
      // A press that hits nothing is a warning and the script goes on.
      if (step->kind == StepKind::Down && EventSystem::MissedPressCount() != missedBefore)
        session_.Warn(where + ": the press at " + PointText(step->point) + " reached nothing");
      break;
    }
    case StepKind::Click:
      // A button that is not there fails the step, while one that is covered only draws a warning
      // below.
      if (!UIQuery::Click(step->text)) return error = "no active button named " + step->text, false;
      running = Frames(1);
      // Something over the button (the cover during a scene change) takes the tap, as it would a finger's.
      if (EventSystem::ClickCount() == clicksBefore)
        session_.Warn(where + ": the click on " + step->text + " reached nothing (something covers it)");
      break;
    case StepKind::Report:
      // Reports, screenshots and target pictures run no frame of their own, so they show the game
      // as the step before left it.
      if (!WriteReport(session_.Report(), step->text)) return error = "report " + step->text + " not written", false;
      break;
    case StepKind::Screenshot:
      if (!session_.Screenshot(step->text)) return error = "screenshot " + step->text + " not written", false;
      break;
    case StepKind::Targets:
      if (!WriteTargetPictures(step->text, error)) return false;
      break;
    case StepKind::Key:
      EventSystem::HandleInputEvent(InputEvent::Of(InputEventType::Back));
      running = Frames(1);
      break;
    case StepKind::Store:
      if (!RunStoreStep(step->verb, step->text, error)) return false;
      running = Frames(1);
      break;
    case StepKind::Resize:
      // A window asks its system and hears back in a later frame; headless it is at once.
      session_.display().SetSize(step->width, step->height);
      running = Frames(1);
      break;
    case StepKind::PaintColor:
      if (!PickPaintColor(step->paint, error)) return false;
      break;
    case StepKind::Autoplay:
      if (!RunAutoplay(Autoplay::ParseTarget(step->text)->stage, error)) return false;
      break;
    // The skill stays in force for later autoplay steps, also in further scripts given to the same
    // runner.
    case StepKind::AutoplaySkill: autoplaySkill_ = step->skill; break;
    case StepKind::Reward:
      if (!RunRewardStep(step->text, error)) return false;
      running = Frames(1);
      break;
    case StepKind::Ads:
      // These steps run their frames through the callback, and its false is how they learn that
      // the window was closed; running is not touched here. The same holds for waitFor.
      if (!RunAdsStep(
              step->key, step->text, [this](int n) { return Frames(n); }, error))
        return false;
      break;
    case StepKind::WaitFor:
      if (!RunWaitForStep(
              step->text, [this](int n) { return Frames(n); }, error))
        return false;
      break;
    case StepKind::Swipe: running = Swipe(step->text == "left"); break;
    case StepKind::NextLevel:
      if (!RunNextLevel(error)) return false;
      // Behind the cover the game scene is rebuilt; the next step finds the main screen.
      running = Frames(1);
      // Running out of frames is not an error here: the step still succeeds, and the next one
      // meets whatever is on screen.
      for (int i = 0; running && i < MAX_FRAMES_TO_FIRST_SCREEN && !ScreenReady(); ++i) running = Frames(1);
      break;
  }
  // The one place where a false from the frames run by the cases above becomes an error.
  if (!running) return error = "the window was closed", false;
  return true;
}

bool ScriptRunner::Swipe(bool left) {
  // A finger drawn across the middle of the screen, a sixth of its width a frame, then lifted;
  // then the frames a room swap takes, so the next step sees the room that slid in.
  const float w = static_cast<float>(Screen::width()), y = static_cast<float>(Screen::height()) * 0.5f;
  // At a width of 600 a left swipe starts at 480 and moves by -100 a frame to 380, 280 and 180,
  // where it is lifted; a right swipe goes from 120 to 420.
  const float from = left ? w * 0.8f : w * 0.2f, step = (left ? -w : w) / 6.0f;
  EventSystem::Enqueue({PointerAction::Down, 0, {from, y}});
  if (!Frames(1)) return false;
  // Each move gets its own frame, so the game sees a drag over time and not one jump.
  for (int i = 1; i <= 3; ++i) {
    EventSystem::Enqueue({PointerAction::Move, 0, {from + step * static_cast<float>(i), y}});
    if (!Frames(1)) return false;
  }
  EventSystem::Enqueue({PointerAction::Up, 0, {from + step * 3.0f, y}});
  if (!Frames(1)) return false;
  // Waits for the gallery to settle, but only up to the limit, so a gallery that stays busy can't
  // hang the script.
  for (int i = 0; i < MAX_FRAMES_TO_FIRST_SCREEN && IsGalleryBusy(); ++i)
    if (!Frames(1)) return false;
  return true;
}

ScriptResult ScriptRunner::Run(const nlohmann::json& steps) {
  if (std::string error = Check(steps, dt_); !error.empty()) return {false, error};
  // Only a runner's first script waits: later ones go on from wherever the last one left the game.
  if (!waitedForFirstScreen_ && !WaitForFirstScreen())
    return {false, fmt::format("the first screen did not come up within {} frames", MAX_FRAMES_TO_FIRST_SCREEN)};
  // The first failing step ends the script, and what the earlier steps did to the game remains.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string error;
    if (!Step(i, steps[i], error)) return {false, "step " + std::to_string(i + 1) + ": " + error};
  }
  return {};
}

bool ScriptRunner::RunAutoplay(std::optional<LevelState> stage, std::string& error) {
  // Within a script Run has already waited, so this wait matters for a direct call.
  if (!waitedForFirstScreen_ && !WaitForFirstScreen()) return error = "the first screen never came up", false;
  // A new bot with the same seed is made for each call, so nothing carries over from an earlier
  // run. It gets frame_ so that its frames go through the same function as the script's.
  Autoplay bot(frame_, {autoplaySkill_, AUTOPLAY_SEED});
  const bool ok = bot.Play(stage, error);
  // Logged for a failed run too, with the reason at the end. An empty stage stands for "all".
  Log::Info("Autoplay: {} at skill {} in {} frames{}", stage ? LevelStateName(*stage) : "all", autoplaySkill_,
            bot.Frames(), ok ? "" : ": " + error);
  return ok;
}

}  // namespace sw
