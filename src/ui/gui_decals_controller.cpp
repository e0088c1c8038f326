/*
 * Deals the target's decoration kinds out to the palette's buttons and keeps the row centred as
 * buttons run out. UpdateState runs on enabling and on each level state change; in the decoration
 * stage it fills the buttons, hides the spare ones and raises OnItemsUpdated. When an item reports
 * that it hid itself, the rest are lined up again. LineUp reads which items are active, so
 * activation must be settled before it runs.
 */
#include "ui/gui_decals_controller.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"
#include "ui/gui_decal_item.h"

#include <cmath>

namespace sw {

const std::vector<GUIDecalItem*>& GUIDecalsController::GuiDecalItems() {
  // The hierarchy is searched on the first call only, so items added later are not found. The
  // pointer list is rebuilt from the refs on each call, which also changes the list a previous
  // caller still refers to.
  if (!_collected) {
    _collected = true;
    for (GUIDecalItem* item : gameObject()->GetComponentsInChildren<GUIDecalItem>(true))
      _itemRefs.push_back(item->SelfRef(item));
  }
  _guiDecalItems.clear();
  for (const Ref<GUIDecalItem>& r : _itemRefs)
    if (GUIDecalItem* item = r.Get()) _guiDecalItems.push_back(item);
  return _guiDecalItems;
}

void GUIDecalsController::OnEnable() {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  // With no level yet, None hides the palette until a state change arrives.
  UpdateState(level ? level->CurrentLevelState() : LevelState::None);
  ListenWhileEnabled(Level::OnLevelStateChanged, [this](LevelState s) { UpdateState(s); });
  ListenWhileEnabled(GUIDecalItem::OnItemActivityChanged,
                     [this](bool active) { GUIDecalItem_OnItemActivityChanged(active); });
}

void GUIDecalsController::UpdateState(LevelState state) {
  const bool decorating = state == LevelState::Decoration;
  if (GameObject* root = _rootObject.Get()) root->SetActive(decorating);
  if (!decorating) return;
  GameController* gc = GameController::Instance();
  static const std::vector<DecorationInfo> NONE;
  const std::vector<DecorationInfo>* targets = TargetDecorationsOf(gc ? gc->GetCoil() : nullptr);
  const std::vector<DecorationInfo>& decorations = targets ? *targets : NONE;
  DecorationsController* catalogue = DecorationsController::Instance();
  // Kinds the catalogue lacks cannot be made: they are not offered.
  std::vector<const GeneralDecorationInfo*> kinds;
  for (const std::string& id : DecorationTargets::UniqueIds(decorations))
    if (const GeneralDecorationInfo* info = catalogue ? catalogue->GetGeneralInfoById(id) : nullptr)
      kinds.push_back(info);
  const std::vector<GUIDecalItem*>& items = GuiDecalItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With three kinds and five items, items 0 to 2 are dealt and 3 and 4 hidden; kinds beyond the
    // last item get no button.
    if (i >= kinds.size()) {
      items[i]->gameObject()->SetActive(false);
      continue;
    }
    items[i]->gameObject()->SetActive(true);
    items[i]->Initialize(*kinds[i], DecorationTargets::CountOf(decorations, kinds[i]->Id()));
  }
  if (Graphic* back = _back.Get()) back->SetEnabled(!kinds.empty() && !items.empty());
  LineUp();
  _isInitialized = true;
  OnItemsUpdated.Raise();
}

void GUIDecalsController::GUIDecalItem_OnItemActivityChanged(bool) {
  Graphic* back = _back.Get();
  if (back) back->SetEnabled(true);
  LineUp();
  for (GUIDecalItem* item : GuiDecalItems())
    if (item->gameObject()->activeSelf()) return;
  if (back) back->SetEnabled(false);
  OnItemsUpdated.Raise();
}

void GUIDecalsController::LineUp() {
  // A zero step leaves the positions and the back's size as laid out.
  if (_itemStep == Vector2(0)) return;
  std::vector<GUIDecalItem*> showing;
  for (GUIDecalItem* item : GuiDecalItems())
    if (item->gameObject()->activeSelf()) showing.push_back(item);
  const float n = static_cast<float>(showing.size());
  // Offsets are symmetric about zero: with a step of (100, 0), three items sit at -100, 0 and 100,
  // two at -50 and 50.
  for (std::size_t i = 0; i < showing.size(); ++i)
    if (auto* rect = dynamic_cast<RectTransform*>(showing[i]->transform()))
      rect->SetAnchoredPosition((static_cast<float>(i) - 0.5f * (n - 1)) * _itemStep);
  if (Graphic* back = _back.Get())
    if (auto* rect = dynamic_cast<RectTransform*>(back->transform())) {
      Vector2 size = rect->sizeDelta();
      // Three items 100 apart with 20 of padding give 320. The absolute value keeps the size
      // positive when a negative step reverses the row; an axis without a step keeps its size.
      if (_itemStep.x != 0) size.x = n * std::abs(_itemStep.x) + _backPadding;
      if (_itemStep.y != 0) size.y = n * std::abs(_itemStep.y) + _backPadding;
      rect->SetSizeDelta(size);
    }
}

}  // namespace sw
