#pragma once
#include "model/store/shop_page_events.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <string_view>

namespace sw {

class Button;
class ShopItemSettings;
class UIImage;

/// One cell of a shop page: the skin's icon when owned, its dimmed silhouette with a lock (or a
/// chest badge for skins only chests give) when not, a frame round the one in use, and the frames
/// the roulette lights. Tapping an owned cell puts the skin on.
class GUIShopItem : public Component, public GUIShopItemEvents {
 public:
  Ref<GameObject> _selectedFrame;
  Ref<GameObject> _winEffect;
  Ref<GameObject> _lockedObject;
  Ref<GameObject> _rouletteFrame;
  /// Inside the locked look: shown for skins that only chests give, in place of the lock.
  Ref<GameObject> _chestBadge;
  /// Inside the locked look: the lock of a shop skin not bought yet.
  Ref<GameObject> _lockBadge;
  /// Inside the locked look: the skin's silhouette.
  Ref<UIImage> _lockedIcon;
  /// The icon picture, shown when owned.
  Ref<UIImage> _boughtObject;
  Ref<Button> _selectButton;

  ShopItemSettings* Settings() const { return _settings; }
  GameObject* RouletteFrame() const { return _rouletteFrame.Get(); }
  GameObject* WinEffect() const { return _winEffect.Get(); }

  void Initialize(ShopItemSettings* settings, bool selected);

  bool IsOwnedShown() const;
  bool IsSelectedShown() const;
  /// What the cell shows: "selected", "owned", "locked" (a shop skin not owned) or "chest" (a
  /// chest skin not owned).
  std::string_view State() const;

 protected:
  void OnDestroy() override;

 private:
  void SelectButtonHandler();
  void GUIShopItem_OnSelectedChanged(ShopItemSettings* item);

  ShopItemSettings* _settings = nullptr;
  EventSubscription _selectClick;
  EventSubscription _selectionChanged;
};

}  // namespace sw
