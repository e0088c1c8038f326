/*
 * Drives one shop cell from its skin's settings and the store's ownership. Initialize sets the
 * frames and badges from scratch and subscribes the cell to its button and to the selection event.
 * A tap raises that event instead of touching the frame, and the frame changes when the handler
 * hears it back. The getters read the objects' active flags, so they report what the cell was last
 * told to show.
 */
#include "meta/gui_shop_item.h"

#include "model/store/store_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace sw {

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.Get()) g->SetActive(on);
}
// Tests the object's own flag, so the answer holds while a parent page is hidden.
bool Shown(const Ref<GameObject>& go) { return go.Get() && go.Get()->activeSelf(); }
}  // namespace

void GUIShopItem::Initialize(ShopItemSettings* settings, bool selected) {
  StoreController* store = StoreController::Instance();
  const bool owned = settings && store && store->IsItemBought(settings->Id(), settings->GetShopCategory());
  _settings = settings;
  Show(_selectedFrame, selected);
  Show(_lockedObject, !owned);
  Show(_rouletteFrame, false);
  Show(_winEffect, false);
  if (UIImage* icon = _boughtObject.Get()) icon->gameObject()->SetActive(owned);
  const bool chestOnly = settings && settings->GetDistributionType() == DistributionType::Chest;
  Show(_chestBadge, chestOnly);
  Show(_lockBadge, !chestOnly);
  if (Button* b = _selectButton.Get()) {
    // Initialize may run again on the same cell: the check keeps one handler, so a tap is not
    // answered twice.
    if (!_selectClick.IsSubscribed()) _selectClick = b->onClick.Subscribe([this] { SelectButtonHandler(); });
    b->SetInteractable(owned);
  }
  const std::shared_ptr<Sprite> picture = settings ? settings->Icon() : nullptr;
  if (UIImage* icon = _boughtObject.Get()) icon->sprite = picture;
  if (UIImage* silhouette = _lockedIcon.Get()) silhouette->sprite = picture;
  if (!_selectionChanged.IsSubscribed())
    _selectionChanged =
        OnSelectedChanged.Subscribe([this](ShopItemSettings* item) { GUIShopItem_OnSelectedChanged(item); });
}

bool GUIShopItem::IsOwnedShown() const { return !Shown(_lockedObject); }
bool GUIShopItem::IsSelectedShown() const { return Shown(_selectedFrame); }

std::string_view GUIShopItem::State() const {
  if (IsOwnedShown()) return IsSelectedShown() ? "selected" : "owned";
  return _settings && _settings->GetDistributionType() == DistributionType::Chest ? "chest" : "locked";
}

void GUIShopItem::SelectButtonHandler() {
  if (IsSelectedShown() || !_settings) return;
  OnSelectedChanged.Raise(_settings);
}

void GUIShopItem::GUIShopItem_OnSelectedChanged(ShopItemSettings* item) {
  if (!item || !_settings || item->GetShopCategory() != _settings->GetShopCategory()) return;
  // Only an owned skin can be put on (the store ignores the rest): a frame must not promise more.
  StoreController* store = StoreController::Instance();
  if (!store || !store->IsItemBought(item->Id(), item->GetShopCategory())) return;
  // Ids are compared, so the match lights its frame and other cells of the category drop theirs.
  Show(_selectedFrame, item->Id() == _settings->Id());
}

void GUIShopItem::OnDestroy() {
  // Both handlers capture this, so they must not outlive the cell.
  _selectClick.Reset();
  _selectionChanged.Reset();
}

}  // namespace sw
