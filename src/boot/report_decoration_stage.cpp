/*
 * Adds the decoration stage's state to an existing report from two sources: the game screen's UI,
 * for the palette counts and tutorial hints, and the stage object, for placed and held
 * decorations. Each source may be missing, and its entries then fall back to null, or to an empty
 * list for the placed decorations.
 */
#include "boot/report_decoration_stage.h"

#include "coil/coil.h"
#include "core/gameplay_controller.h"
#include "gui/gui_manager.h"
#include "stages/decoration.h"
#include "stages/gameplay_stage_decoration.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"
#include "ui/gui_stage_tutorials.h"
#include "ui/gui_tutorial_controller.h"

namespace sw {

namespace {

using nlohmann::json;

GameplayStageDecoration* Stage() {
  GameplayController* gameplay = GameplayController::Instance();
  return gameplay ? dynamic_cast<GameplayStageDecoration*>(gameplay->GetStageByType(LevelState::Decoration)) : nullptr;
}

GameObject* GameScreenObject() {
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Game) : nullptr;
  return screen ? screen->gameObject() : nullptr;
}

// Converting into the root's space keeps a placed decoration's numbers steady while the coil
// turns. Without a coil or root the world position is returned instead.
json LocalPosition(const GameplayStageDecoration& stage, const Decoration& d) {
  Vector3 p = d.transform()->position();
  if (Coil* coil = stage._coil.Get())
    if (Transform* root = coil->_root.Get()) p = root->InverseTransformPoint(p);
  return json::array({p.x, p.y, p.z});
}

json Decals() {
  GameObject* screen = GameScreenObject();
  GUIDecalsController* palette = screen ? screen->GetComponentInChildren<GUIDecalsController>(true) : nullptr;
  if (!palette || !palette->IsInitialized()) return nullptr;
  json decals = json::object();
  for (GUIDecalItem* item : palette->GuiDecalItems())
    if (!item->KindId().empty() && (item->gameObject()->activeSelf() || item->TargetCount() <= 0))
      decals[item->KindId()] = item->TargetCount();
  return decals;
}

json Tutorial() {
  GameObject* screen = GameScreenObject();
  if (!screen) return nullptr;
  json t;
  auto* hold = screen->GetComponentInChildren<GUITutorialController>(true);
  t["hold"] = hold && hold->_tutorialObject.Get() && hold->_tutorialObject.Get()->activeInHierarchy();
  auto* recolor = screen->GetComponentInChildren<GUIRecolorTutorial>(true);
  t["paint"] = recolor && recolor->IsShown();
  auto* decoration = screen->GetComponentInChildren<GUIDecorationTutorial>(true);
  // -1 stands for no hint shown, or no tutorial component. A value of 0 or more therefore implies
  // that decoration is not null, which the lookup below depends on.
  const int shown = decoration ? decoration->ShownItem() : -1;
  json decal = nullptr;
  if (shown >= 0)
    if (GUIDecalsController* palette = decoration->_decalsController.Get())
      decal = palette->GuiDecalItems()[static_cast<std::size_t>(shown)]->KindId();
  t["decal"] = decal;
  return t;
}

}  // namespace

void AddDecorationStageReport(json& report) {
  report["decals"] = Decals();
  report["tutorial"] = Tutorial();
  GameplayStageDecoration* stage = Stage();
  json placed = json::array();
  json held = nullptr;
  if (stage) {
    for (Decoration* d : stage->PlacedDecorations())
      placed.push_back({{"id", d->Id()}, {"position", LocalPosition(*stage, *d)}, {"canMove", d->CanMove()}});
    // The report has room for one held decoration; with several, each pass overwrites the previous
    // and the last one stays.
    for (Decoration* d : stage->HeldDecorations()) held = {{"id", d->Id()}, {"position", LocalPosition(*stage, *d)}};
  }
  report["decorations"] = placed;
  report["heldDecoration"] = held;
}

}  // namespace sw
