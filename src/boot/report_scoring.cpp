/*
 * Reports how the level in play would be scored at this moment, and what the HUD shows of it.
 * AddScoringReport looks everything up anew from the GameController and GUIManager singletons, and
 * each section turns null by itself when what it reads is absent. WriteTargetPictures is a
 * separate path that puts the same target images on disk as PNG files.
 */
#include "boot/report_scoring.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "platform/render/texture_2d.h"
#include "scoring/coil_progress_controller.h"
#include "ui/gui_key_controller.h"
#include "ui/gui_level_stage.h"
#include "ui/gui_level_state_controller.h"

#include <system_error>

namespace sw {

namespace {

using nlohmann::json;

// File i is written from the creator's target i, so this order has to follow the order of
// Targets().
constexpr const char* PICTURE_FILES[] = {"target_form.png", "target_color.png", "target_finished.png"};

// Null as soon as one link is absent: the controller, the coil or the component on it.
CoilProgressController* Progress() {
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  return coil ? coil->GetComponent<CoilProgressController>() : nullptr;
}

json TargetsReport() {
  GameController* gc = GameController::Instance();
  ITargetCreator* creator = gc ? gc->TargetCoilCreater() : nullptr;
  if (!creator) return nullptr;
  json t;
  t["ready"] = creator->IsReady();
  json sizes = json::array();
  // The sizes list whatever pictures exist, even while "ready" is false.
  for (const auto& image : creator->Targets()) sizes.push_back(json::array({image->Width(), image->Height()}));
  t["sizes"] = sizes;
  return t;
}

json ProgressReport(CoilProgressController* progress) {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  if (!progress || !level) return nullptr;
  json p;
  // Each measure is taken once and then passed to General, so the reported parts and the general
  // value belong together.
  const float s = progress->CalculateSizeProgress(), c = progress->CalculateColorProgress(),
              d = progress->CalculateDecorationProgress();
  p["size"] = s;
  p["color"] = c;
  p["decor"] = d;
  p["general"] = progress->General(s, c, d);
  const float value = progress->Progress();
  p["progress"] = value;
  // Built from the progress of this moment, so the tier and stars are what the level would give if
  // it ended now.
  const LevelResultInfo result = level->BuildResult(value);
  json tier;
  const LevelProgressSettings* tiers = level->GetLevelProgressSettings();
  // With no tiers there is no index to look up, so null is given instead of asking.
  tier["index"] =
      tiers && !tiers->ResultProgressInfos().empty() ? json(tiers->GetResultIndexByProgress(value)) : json(nullptr);
  tier["targetProgress"] = result._resultProgressInfo._targetProgress;
  tier["reward"] = result._resultProgressInfo._reward;
  p["tier"] = tier;
  p["stars"] = result._stars;
  return p;
}

json HudReport() {
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Game) : nullptr;
  // A game screen that exists but is hidden counts as no HUD.
  if (!screen || !screen->gameObject()->activeInHierarchy()) return nullptr;
  json h;
  json stages = json::array();
  for (GUILevelStage* stage : screen->GetComponentsInChildren<GUILevelStage>()) {
    json s;
    s["stage"] = std::string(LevelStateName(stage->_targetLevelState));
    s["state"] = stage->ShownState().empty() ? json(nullptr) : json(stage->ShownState());
    stages.push_back(s);
  }
  h["stages"] = stages;
  GUILevelStateController* frame = screen->GetComponentInChildren<GUILevelStateController>();
  // A negative picture number means none is shown and becomes null; picture 0 is a real one.
  h["picture"] = frame && frame->ShownPicture() >= 0 ? json(frame->ShownPicture()) : json(nullptr);
  GameObject* next = frame ? frame->_nextButton.Get() : nullptr;
  // A missing frame or button reads as false here, not as null.
  h["nextButton"] = next != nullptr && next->activeInHierarchy();
  GUIKeyController* keys = screen->GetComponentInChildren<GUIKeyController>();
  h["keys"] = keys ? keys->VisibleKeys() : 0;
  return h;
}

}  // namespace

void AddScoringReport(json& report) {
  CoilProgressController* progress = Progress();
  report["targets"] = TargetsReport();
  report["progress"] = ProgressReport(progress);
  json kinds = json::array();
  if (progress)
    for (const std::string& id : progress->UniqueDecorationIds()) kinds.push_back(id);
  // Null means there was no coil to ask; an empty array means a coil without decorations.
  report["decorKinds"] = progress ? kinds : json(nullptr);
  report["hud"] = HudReport();
}

bool WriteTargetPictures(const std::filesystem::path& dir, std::string& error) {
  GameController* gc = GameController::Instance();
  ITargetCreator* creator = gc ? gc->TargetCoilCreater() : nullptr;
  // The creator was reached through gc, so gc is not null once the first test has passed.
  if (!creator || !gc->CurrentLevel()) return error = "no level is being played", false;
  // The loop below indexes three targets, so the count is checked along with readiness.
  if (!creator->IsReady() || creator->Targets().size() != 3)
    return error = "the target pictures are not made yet", false;
  std::error_code ec;
  // A folder that already exists is no error, so only ec decides.
  std::filesystem::create_directories(dir, ec);
  if (ec) return error = "cannot make " + dir.string() + ": " + ec.message(), false;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::filesystem::path file = dir / PICTURE_FILES[i];
    // A failed write stops here, and the pictures written before it stay on disk.
    if (!creator->Targets()[i]->GetImage().WritePng(file.string()))
      return error = "cannot write " + file.string(), false;
  }
  return true;
}

}  // namespace sw
