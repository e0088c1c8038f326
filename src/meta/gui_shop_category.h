#pragma once
#include "model/store/shop_category.h"
#include "model/store/shop_page_events.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

#include <map>
#include <string_view>
#include <vector>

namespace sw {

class Animator;
class Button;
class GUIShopItem;
class GUIShopScreenScroller;
class GUISkinGroup;
class RectTransform;
class ShopItemSettings;
class Text;
class Toggle;

/// One category of the shop behind its tab: the category's skins on pages of six that slide
/// sideways (shop skins first, then those only chests give), the price of the next purchase, the
/// buy control, and the roulette that shows which skin the coins bought.
///
/// A purchase is decided when the player pays: the store commits the coins and the drawn skin
/// together, and the roulette only shows the draw, landing on it and then putting it on. Leaving
/// the tab or the shop during the roulette puts the skin on at once; nothing is paid twice and
/// nothing is given twice.
class GUIShopCategory : public Component, public GUIShopCategoryEvents {
 public:
  static constexpr float OFFSET = 1610;
  static constexpr float ANCHORED_POSITION_Y = -487;
  static constexpr float SWITCH_DURATION = 0.4f;
  static constexpr int PAGE_SIZE = 6;
  static constexpr int COLUMNS = 3;

  enum class RouletteState { Idle, Running, Landed };

  Ref<Toggle> _toggle;
  ShopCategory _category = ShopCategory::None;
  Prefab _itemTemplate;
  Ref<Button> _buyButton;
  /// The buy control's look: triggers "Normal" and "Disabled".
  Ref<Animator> _buyAnimator;
  Ref<Text> _priceLabel;
  Prefab _pageTemplate;
  Ref<RectTransform> _pageParentTransform;
  Ref<GUIShopScreenScroller> _scroller;
  Ref<GameObject> _shopLayouter;
  Ref<GameObject> _chestLayouter;
  /// Distance between the centres of neighbouring cells of a page.
  Vector2 _cellSpacing{400, 400};

  /// Builds and opens the category (the tab turned on, or the shop opening on it).
  void Select();
  /// Closes it: a running roulette lands at once, the pages go.
  void Deselect();
  /// The roulette over the skins not owned yet, free (for a prize control; the shop's own button
  /// pays first).
  void OpenRandomItem();

  bool IsSelected() const { return _isSelected; }
  bool IsBusy() const { return _isBusy; }
  bool IsOpenning() const { return _isOpenning; }
  int Price() const { return _price; }
  int CurrentPageIndex() const { return _currentPageIndex; }
  const std::vector<GUISkinGroup*>& Pages() const { return _pages; }
  GUISkinGroup* CurrentPage() const;
  /// The roulette's pool: shop skins of the category not owned.
  const std::vector<ShopItemSettings*>& Available() const { return _available; }
  RouletteState GetRouletteState() const { return _rouletteState; }
  /// The skin the last roulette gives (or gave), null before the first.
  ShopItemSettings* RoulettePick() const { return _pick; }
  /// The cell the roulette lights now, null when none.
  GUIShopItem* LitCell() const { return _lit.Get(); }
  bool IsBuyShown() const;
  bool IsBuyEnabled() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildPages();
  void RemovePages();
  void ReadItems();
  void RefreshItems();
  void CheckBuyButton();
  void UpdateLayouters();
  void ShowPrice();
  void BuyButtonHandler();
  void Scroller_OnSwiped(bool isRight);
  void Toggle_OnValueChanged(bool isOn);
  /// The roulette over candidates, landing on pick; paid: the pick is owned already.
  void StartRoulette(std::vector<ShopItemSettings*> candidates, ShopItemSettings* pick);
  Task Roulette(std::vector<ShopItemSettings*> lights);
  Task PageSlide(Vector2 target);
  /// Gives the roulette's pick (owned and put on) and shows it won.
  void Land();
  GUIShopItem* CellOf(const ShopItemSettings* item) const;

  bool _isSelected = false;
  int _price = -1;
  std::vector<ShopItemSettings*> _items;
  std::vector<ShopItemSettings*> _available;
  ShopItemSettings* _selected = nullptr;
  std::vector<GUISkinGroup*> _pages;
  std::map<DistributionType, std::vector<ShopItemSettings*>> _itemsByCategory;
  int _currentPageIndex = 0;
  bool _isBusy = false;
  TaskHandle _openingTask;
  TaskHandle _slideTask;
  bool _isOpenning = false;
  RouletteState _rouletteState = RouletteState::Idle;
  ShopItemSettings* _pick = nullptr;
  Ref<GUIShopItem> _lit;

  EventSubscription _buyClick;
  EventSubscription _swiped;
  EventSubscription _softCurrency;
};

}  // namespace sw
