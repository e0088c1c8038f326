#include "ui/gui_colors_controller.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "core/level.h"
#include "platform/core/assert.h"
#include "scoring/coil_progress_controller.h"
#include "stages/gameplay_stage_recolor.h"
#include "ui/gui_color_item.h"

namespace sw {

CoilProgressController* GUIColorsController::Progress() {
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  return coil ? coil->GetComponent<CoilProgressController>() : nullptr;
}

void GUIColorsController::OnEnable() {
  SW_ASSERT(!_guiColorItems.empty(), "The colour palette has no items");
  GameplayController* gameplay = GameplayController::Instance();
  auto* stage = gameplay ? dynamic_cast<GameplayStageRecolor*>(gameplay->GetStageByType(LevelState::Color)) : nullptr;
  _recolorStage = stage ? stage->SelfRef(stage) : Ref<GameplayStageRecolor>();
  // The screen may show before the level is built; the level's first state change arrives then.
  GameController* gc = GameController::Instance();
  if (Level* level = gc ? gc->CurrentLevel() : nullptr) Level_OnLevelStateChanged(level->CurrentLevelState());
  // Subscribed after the gameplay controller, so the stage has made its brush before a colour comes.
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { Level_OnLevelStateChanged(s); });
  ListenWhileEnabled(GUIColorItem::OnCliked, [this](GUIColorItem* item) { GUIColorItem_OnCliked(item); });
}

void GUIColorsController::Level_OnLevelStateChanged(LevelState state) {
  const bool isColor = state == LevelState::Color;
  if (GameObject* root = _root.Get()) root->SetActive(isColor);
  if (!isColor) return;
  CoilProgressController* progress = Progress();
  static const std::vector<Color> NONE;
  const std::vector<Color>& colors = progress ? progress->UniqueColors() : NONE;
  const std::vector<ColourMark> marks = ColourMarksFor(colors);
  for (std::size_t i = 0; i < _guiColorItems.size(); ++i) {
    GUIColorItem* item = _guiColorItems[i].Get();
    if (!item) continue;
    const bool offered = i < colors.size();
    item->gameObject()->SetActive(offered);
    if (offered) {
      item->Initialize(colors[i]);
      item->SetShade(marks[i].shade);
    }
  }
  // The first colour is the active one as the stage begins; a level without colours has none.
  Select(colors.empty() || _guiColorItems.empty() ? nullptr : _guiColorItems.front().Get());
}

void GUIColorsController::GUIColorItem_OnCliked(GUIColorItem* item) {
  // Items of another palette (none in the game, but a test may build two) are not ours.
  for (const Ref<GUIColorItem>& mine : _guiColorItems)
    if (mine.Get() == item) return Select(item);
}

void GUIColorsController::Select(GUIColorItem* item) {
  _activeItem = item ? item->SelfRef(item) : Ref<GUIColorItem>();
  GameplayStageRecolor* stage = _recolorStage.Get();
  if (item && stage && stage->IsActive()) stage->SetActiveColor(item->GetColor());
  for (const Ref<GUIColorItem>& r : _guiColorItems)
    if (GUIColorItem* i = r.Get()) i->SetState(i == item);
}

std::vector<GUIColorItem*> GUIColorsController::ShownItems() const {
  std::vector<GUIColorItem*> out;
  for (const Ref<GUIColorItem>& r : _guiColorItems)
    if (GUIColorItem* i = r.Get(); i && i->gameObject()->activeSelf()) out.push_back(i);
  return out;
}

}  // namespace sw
