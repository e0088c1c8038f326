/*
 * Adds two sections about the level being played: the colour palette and the finished result.
 * PaletteReport joins three sources, namely the coil's unique colours, the on-screen buttons and
 * the symbols on the rings, while ResultReport copies the result the level holds. Each section is
 * null until its level data exists.
 */
#include "boot/report_play.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "scoring/coil_progress_controller.h"
#include "stages/ring_symbol_decals.h"
#include "ui/gui_color_item.h"
#include "ui/gui_colors_controller.h"

namespace sw {

namespace {

using nlohmann::json;

json PaletteReport() {
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  CoilProgressController* progress = coil ? coil->GetComponent<CoilProgressController>() : nullptr;
  // A non-null progress implies that gc is set too, so gc can be dereferenced in the second test.
  // Keep this order.
  if (!progress || !gc->CurrentLevel()) return nullptr;
  json p;
  json colors = json::array();
  for (const Color& c : progress->UniqueColors()) colors.push_back({c.r, c.g, c.b, c.a});
  p["colors"] = colors;
  // The selected button, counted among those shown, while the palette is on screen; the colour
  // symbols on the buttons shown (null while they are off or the palette is not on screen) and
  // how many symbols the shining rings wear.
  json active = nullptr;
  json symbols = nullptr;
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Game) : nullptr;
  GUIColorsController* palette = screen ? screen->GetComponentInChildren<GUIColorsController>(true) : nullptr;
  GameObject* row = palette ? palette->_root.Get() : nullptr;
  if (palette && row && row->activeInHierarchy()) {
    const std::vector<GUIColorItem*> shown = palette->ShownItems();
    // The index refers to the shown buttons only: if the first of three items is hidden and the
    // third is active, this gives 1. It stays null when the active item is not shown.
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == palette->ActiveItem()) active = static_cast<int>(i);
    for (GUIColorItem* item : shown)
      if (item->IsSymbolShown()) {
        // The array is created with the first symbol, so the report holds null, never [], when no
        // button shows one.
        if (symbols.is_null()) symbols = json::array();
        symbols.push_back(ColourMarkName(item->Mark()));
      }
  }
  p["active"] = active;
  p["symbols"] = symbols;
  GameplayController* gameplay = GameplayController::Instance();
  IGameplayStage* colourStage = gameplay ? gameplay->GetStageByType(LevelState::Color) : nullptr;
  // The stage interface offers no component lookup here, so this casts across to the object's
  // Component side, giving null if it has none.
  auto* stage = dynamic_cast<Component*>(colourStage);
  RingSymbolDecals* decals = stage ? stage->GetComponent<RingSymbolDecals>() : nullptr;
  // Reads 0 rather than null when the stage or its decals are missing.
  p["ringSymbols"] = decals ? decals->ShownCount() : 0;
  return p;
}

json ResultReport() {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  // The result info is absent until the level has built it, so a level in progress reports null.
  if (!level || !level->ResultInfo()) return nullptr;
  const LevelResultInfo& info = *level->ResultInfo();
  json r;
  r["progress"] = info._progress;
  r["stars"] = info._stars;
  const LevelProgressSettings* tiers = level->GetLevelProgressSettings();
  // The tier index is asked for only when the settings hold at least one tier; otherwise there is
  // no index to give and the report says null.
  r["tier"] = tiers && !tiers->ResultProgressInfos().empty() ? json(tiers->GetResultIndexByProgress(info._progress))
                                                             : json(nullptr);
  r["reward"] = info._resultProgressInfo._reward;
  r["levelNumber"] = info._levelNumber;
  return r;
}

}  // namespace

void AddPlayReport(json& report) {
  report["palette"] = PaletteReport();
  report["result"] = ResultReport();
}

}  // namespace sw
