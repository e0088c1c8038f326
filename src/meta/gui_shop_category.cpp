/*
 * Runs one shop tab: its pages of skins, the swipes between them, and the purchase of a random
 * skin. Select builds the pages and subscribes to the buy button, the scroller and the coin
 * balance; Deselect undoes this and finishes a running roulette at once. A purchase is settled
 * with the store first, then the roulette lights cells until Land puts the picked skin on. _isBusy
 * guards the page slide and _isOpenning the roulette, while ReadItems refreshes the item lists the
 * other steps rely on.
 */
#include "meta/gui_shop_category.h"

#include "meta/gui_shop_item.h"
#include "meta/gui_shop_screen_scroller.h"
#include "meta/gui_skin_group.h"
#include "meta/shop_roulette.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace sw {

// ---- Tab ----------------------------------------------------------------------------------------

void GUIShopCategory::OnEnable() {
  if (Toggle* t = _toggle.Get()) ListenWhileEnabled(t->onValueChanged, [this](bool on) { Toggle_OnValueChanged(on); });
}

void GUIShopCategory::OnDisable() { Deselect(); }

void GUIShopCategory::Toggle_OnValueChanged(bool isOn) {
  if (isOn)
    Select();
  else
    Deselect();
}

void GUIShopCategory::Select() {
  // A repeated call changes nothing, so the open page, a running roulette and the subscriptions
  // survive.
  if (_isSelected) return;
  _isBusy = false;
  _isSelected = true;
  _currentPageIndex = 0;
  _rouletteState = RouletteState::Idle;
  _pick = nullptr;
  // The swipe surface of a closed tab stays out of the way of the open one's.
  if (GUIShopScreenScroller* s = _scroller.Get()) s->gameObject()->SetActive(true);
  BuildPages();
  // These subscriptions are kept in members because they last as long as the selection, not the
  // component's enabled time; Deselect resets them.
  if (Button* b = _buyButton.Get()) _buyClick = b->onClick.Subscribe([this] { BuyButtonHandler(); });
  if (GUIShopScreenScroller* s = _scroller.Get())
    _swiped = s->OnSwiped.Subscribe([this](bool isRight) { Scroller_OnSwiped(isRight); });
  _softCurrency = Saves::SoftCurrency().OnValueChanged.Subscribe([this](int) { CheckBuyButton(); });
}

void GUIShopCategory::Deselect() {
  _buyClick.Reset();
  _swiped.Reset();
  _softCurrency.Reset();
  if (_slideTask) StopTask(_slideTask);
  _isBusy = false;
  if (_isOpenning) {
    // Paid already: the skin the coins bought is put on now instead of when the lights stop.
    StopTask(_openingTask);
    _openingTask = {};
    Land();
  }
  // Has to follow Land, which still refreshes and searches the cells of these pages.
  RemovePages();
  // The pages' controls belong to the open tab only.
  if (GameObject* g = _shopLayouter.Get()) g->SetActive(false);
  if (GameObject* g = _chestLayouter.Get()) g->SetActive(false);
  if (GUIShopScreenScroller* s = _scroller.Get()) {
    s->Initialize(0);
    s->gameObject()->SetActive(false);
  }
  _isSelected = false;
}

// ---- Pages --------------------------------------------------------------------------------------

void GUIShopCategory::ReadItems() {
  StoreController* store = StoreController::Instance();
  _items.clear();
  _available.clear();
  _selected = store ? store->GetSelected(_category) : nullptr;
  if (!store) return;
  for (const auto& item : store->GetItemsByCategory(_category)) {
    if (!item) continue;
    _items.push_back(item.get());
    // Chest skins are listed for display, but only unbought Shop skins enter _available, the pool
    // for every random draw.
    if (item->GetDistributionType() == DistributionType::Shop && !store->IsItemBought(item->Id(), _category))
      _available.push_back(item.get());
  }
}

void GUIShopCategory::RemovePages() {
  for (GUISkinGroup* page : _pages) {
    // Out of sight and out of reach now; freed at the end of the frame.
    page->gameObject()->SetActive(false);
    Destroy(page->gameObject());
  }
  _pages.clear();
  // The lit cell belongs to a page just removed.
  _lit.Reset();
}

void GUIShopCategory::BuildPages() {
  // The old pages go before ReadItems rebuilds the lists their cells were made from. Shop pages
  // come first, then Chest pages, side by side at multiples of OFFSET; with the parent back at
  // zero, page 0 is in view.
  RemovePages();
  _itemsByCategory.clear();
  _itemsByCategory[DistributionType::Shop] = {};
  _itemsByCategory[DistributionType::Chest] = {};
  RectTransform* parent = _pageParentTransform.Get();
  if (parent) parent->SetAnchoredPosition({0, 0});
  ReadItems();
  for (ShopItemSettings* item : _items) _itemsByCategory[item->GetDistributionType()].push_back(item);

  int n = 0;
  for (DistributionType distribution : {DistributionType::Shop, DistributionType::Chest}) {
    const std::vector<ShopItemSettings*>& list = _itemsByCategory[distribution];
    // Rounds up, and gives an empty list one page. If PAGE_SIZE were 6, 7 skins would give 12 / 6
    // = 2 pages, and none would give 5 / 6 = 0, raised to 1.
    const int pages = std::max(1, (static_cast<int>(list.size()) + PAGE_SIZE - 1) / PAGE_SIZE);
    for (int p = 0; p < pages; ++p) {
      GameObject* pageObject = InstantiateUI(_pageTemplate, parent);
      if (!pageObject) continue;
      auto* page = pageObject->GetComponent<GUISkinGroup>();
      pageObject->transform()->SetLocalScale({1, 1, 1});
      if (auto* rt = dynamic_cast<RectTransform*>(pageObject->transform()))
        rt->SetAnchoredPosition({static_cast<float>(n) * OFFSET, ANCHORED_POSITION_Y});
      Transform* cellParent = page && page->_cellParent.Get() ? page->_cellParent.Get() : pageObject->transform();
      std::vector<GUIShopItem*> cells;
      for (int k = 0; k < PAGE_SIZE; ++k) {
        const std::size_t index = static_cast<std::size_t>(p * PAGE_SIZE + k);
        if (index >= list.size()) break;
        GameObject* cellObject = InstantiateUI(_itemTemplate, cellParent);
        auto* cell = cellObject ? cellObject->GetComponent<GUIShopItem>() : nullptr;
        if (!cell) continue;
        cellObject->SetName("ShopItem_" + list[index]->Id());
        cellObject->transform()->SetLocalScale({1, 1, 1});
        if (auto* rt = dynamic_cast<RectTransform*>(cellObject->transform())) {
          const int column = k % COLUMNS, row = k / COLUMNS;
          // Centres the grid on its parent: three columns would stand at -1, 0 and 1 times the
          // spacing, and the first two rows stand at +0.5 and -0.5.
          rt->SetAnchoredPosition({(static_cast<float>(column) - 0.5f * (COLUMNS - 1)) * _cellSpacing.x,
                                   (0.5f - static_cast<float>(row)) * _cellSpacing.y});
        }
        cell->Initialize(list[index], list[index] == _selected);
        cells.push_back(cell);
      }
      if (page) {
        page->Initialize(distribution, std::move(cells));
        _pages.push_back(page);
      }
      ++n;
    }
    if (GUIShopScreenScroller* s = _scroller.Get()) {
      // Called after each distribution type with the running count, so the last call holds the
      // total of both.
      s->Initialize(n);
      s->SetSelected(0);
    }
  }
  ShowPrice();
  UpdateLayouters();
}

void GUIShopCategory::ShowPrice() {
  StoreController* store = StoreController::Instance();
  // Without a store the price is -1, which the checks for a price above 0 treat as nothing to buy.
  _price = store ? store->GetPriceForCategory(_category) : -1;
  if (Text* label = _priceLabel.Get()) label->SetText(std::to_string(_price));
}

GUISkinGroup* GUIShopCategory::CurrentPage() const {
  if (_currentPageIndex < 0 || _currentPageIndex >= static_cast<int>(_pages.size())) return nullptr;
  return _pages[static_cast<std::size_t>(_currentPageIndex)];
}

void GUIShopCategory::RefreshItems() {
  ReadItems();
  if (GUISkinGroup* page = CurrentPage())
    for (GUIShopItem* cell : page->Items()) cell->Initialize(cell->Settings(), cell->Settings() == _selected);
}

void GUIShopCategory::UpdateLayouters() {
  GUISkinGroup* page = CurrentPage();
  const bool shopPage = page && page->GetDistributionType() == DistributionType::Shop;
  if (GameObject* g = _shopLayouter.Get()) g->SetActive(shopPage);
  // With no current page both layouters are hidden, hence the test of page here as well.
  if (GameObject* g = _chestLayouter.Get()) g->SetActive(page && !shopPage);
  CheckBuyButton();
}

bool GUIShopCategory::IsBuyShown() const {
  Button* b = _buyButton.Get();
  return b && b->gameObject()->activeInHierarchy();
}

bool GUIShopCategory::IsBuyEnabled() const {
  Button* b = _buyButton.Get();
  return IsBuyShown() && b->interactable;
}

void GUIShopCategory::CheckBuyButton() {
  Button* b = _buyButton.Get();
  if (!b) return;
  // A roulette under way takes no second purchase: the control says so instead of ignoring a tap.
  const bool enabled = _price > 0 && Saves::SoftCurrency().Value() >= _price && !_isOpenning;
  b->SetInteractable(enabled);
  if (Animator* a = _buyAnimator.Get()) a->SetTrigger(enabled ? "Normal" : "Disabled");
  b->gameObject()->SetActive(!_available.empty());
}

// ---- Page swipes --------------------------------------------------------------------------------

void GUIShopCategory::Scroller_OnSwiped(bool isRight) {
  // The slide's target is worked out from the parent's present position, so a swipe taken halfway
  // through a slide would leave the pages between two stops.
  if (_isBusy || _pages.empty()) return;
  const int last = static_cast<int>(_pages.size()) - 1;
  // A right swipe goes to the next page and moves the parent left by OFFSET. At either end the
  // clamp returns the same index and no slide starts.
  const int index = std::clamp(_currentPageIndex + (isRight ? 1 : -1), 0, last);
  if (index == _currentPageIndex) return;
  // Changes before the slide, so CurrentPage already gives the incoming page; the scroller's mark
  // and the layouters follow when the slide ends.
  _currentPageIndex = index;
  RectTransform* parent = _pageParentTransform.Get();
  if (!parent) return;
  Vector2 target = parent->anchoredPosition();
  target.x += isRight ? -OFFSET : OFFSET;
  _isBusy = true;
  _slideTask = StartTask(PageSlide(target));
}

Task GUIShopCategory::PageSlide(Vector2 target) {
  RectTransform* parent = _pageParentTransform.Get();
  const Vector2 start = parent ? parent->anchoredPosition() : target;
  float t = 0;
  while (t < SWITCH_DURATION) {
    if (RectTransform* p = _pageParentTransform.Get())
      p->SetAnchoredPosition(start + (target - start) * (t / SWITCH_DURATION));
    t += Time::deltaTime();
    co_await NextFrame{};
  }
  // The loop stops without drawing its final position, so the exact target is set here; otherwise
  // small errors would add up over several slides.
  if (RectTransform* p = _pageParentTransform.Get()) p->SetAnchoredPosition(target);
  if (GUIShopScreenScroller* s = _scroller.Get()) s->SetSelected(_currentPageIndex);
  UpdateLayouters();
  _isBusy = false;
  _slideTask = {};
}

// ---- Buying and the roulette --------------------------------------------------------------------

void GUIShopCategory::BuyButtonHandler() {
  if (_price <= 0) return;
  // Checked again at the tap, since the balance, the roulette and the pool decide whether a
  // purchase may start, whatever the button shows.
  if (Saves::SoftCurrency().Value() < _price || _isOpenning || _available.empty()) return;
  StoreController* store = StoreController::Instance();
  if (!store) return;
  // A copy, so the draw and the lights keep the pool as it was before the purchase even when
  // ReadItems rebuilds _available.
  const std::vector<ShopItemSettings*> candidates = _available;
  ShopItemSettings* pick = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  const bool roulette = candidates.size() >= 2;
  // One commit takes the coins and gives the skin (and counts the purchase, which raises the
  // category's event); the roulette puts it on when it lands, the only skin left is put on now.
  const auto result = store->Purchase(pick->Id(), _category, _price, !roulette);
  if (result != StoreController::PurchaseResult::Bought) {
    // The price moved or the skin went elsewhere: show what holds now; nothing was paid.
    ReadItems();
    ShowPrice();
    CheckBuyButton();
    return;
  }
  // The label always shows what the next purchase costs.
  ShowPrice();
  if (!roulette) {
    _pick = pick;
    RefreshItems();
    if (GUIShopItem* cell = CellOf(pick))
      if (GameObject* win = cell->WinEffect()) win->SetActive(true);
    _rouletteState = RouletteState::Landed;
    CheckBuyButton();
    return;
  }
  StartRoulette(candidates, pick);
}

void GUIShopCategory::OpenRandomItem() {
  // Takes no coins and gives nothing yet: the skin is still unbought when Land runs, so Land gets
  // it through BuyItem. A single candidate lands at once, without lights.
  if (!_isSelected || _isOpenning || _available.empty()) return;
  const std::vector<ShopItemSettings*> candidates = _available;
  ShopItemSettings* pick = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  if (candidates.size() < 2) {
    _pick = pick;
    Land();
    return;
  }
  StartRoulette(candidates, pick);
}

void GUIShopCategory::StartRoulette(std::vector<ShopItemSettings*> candidates, ShopItemSettings* pick) {
  // The pick and the flag are set before the task starts: Land reads _pick, and CheckBuyButton
  // needs _isOpenning to disable the button.
  _pick = pick;
  _isOpenning = true;
  _rouletteState = RouletteState::Running;
  CheckBuyButton();
  _openingTask =
      StartTask(Roulette(ShopRoulette::Sequence(candidates, pick, [](int n) { return Random::Range(0, n); })));
}

Task GUIShopCategory::Roulette(std::vector<ShopItemSettings*> lights) {
  for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
    if (GUIShopItem* lit = _lit.Get())
      if (GameObject* frame = lit->RouletteFrame()) frame->SetActive(false);
    _lit.Reset();
    // Only the current page is searched, so a light on another page shows no frame but still takes
    // its wait.
    if (GUIShopItem* cell = CellOf(lights[static_cast<std::size_t>(i)])) {
      if (GameObject* frame = cell->RouletteFrame()) frame->SetActive(true);
      _lit = cell->SelfRef(cell);
    }
    co_await Seconds(ShopRoulette::StepWait(i));
  }
  // Cleared before landing, as the task is about to end and Deselect must not stop it later.
  _openingTask = {};
  Land();
}

void GUIShopCategory::Land() {
  // Cleared first, so that balance changes raised during the landing, and the last CheckBuyButton,
  // can enable the button again.
  _isOpenning = false;
  _rouletteState = RouletteState::Landed;
  ShopItemSettings* pick = _pick;
  StoreController* store = StoreController::Instance();
  if (pick && store) {
    if (store->IsItemBought(pick->Id(), pick->GetShopCategory()))
      // Paid and owned since the tap: now it is put on, as a tap on its cell would.
      GUIShopItemEvents::OnSelectedChanged.Raise(pick);
    else
      store->BuyItem(pick->Id(), pick->GetShopCategory());
  }
  // Comes after the store has changed, so the cells show the new selection and the pick has left
  // _available.
  RefreshItems();
  if (GUIShopItem* lit = _lit.Get())
    if (GameObject* frame = lit->RouletteFrame()) frame->SetActive(false);
  _lit.Reset();
  if (GUIShopItem* cell = CellOf(pick))
    if (GameObject* win = cell->WinEffect()) win->SetActive(true);
  CheckBuyButton();
}

// Returns null for a null item or one that is not on the current page; callers then skip the
// effect.
GUIShopItem* GUIShopCategory::CellOf(const ShopItemSettings* item) const {
  if (!item) return nullptr;
  if (GUISkinGroup* page = CurrentPage())
    for (GUIShopItem* cell : page->Items())
      if (cell->Settings() == item) return cell;
  return nullptr;
}

}  // namespace sw
