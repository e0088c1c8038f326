#include "meta/shop_screen.h"

#include "meta/gui_shop_category.h"
#include "meta/scene_return.h"
#include "model/saves/saves.h"
#include "model/scene_names.h"
#include "platform/ui/text.h"

namespace sw {

void ShopScreen::OnEnable() {
  if (GUIShopCategory* c = _defaultCategory.Get()) c->Select();
  if (Button* b = _closeButton.Get())
    ListenWhileEnabled(b->onClick, [this] { StartTask(ReturnToGameScene(SceneNames::SHOP)); });
  for (int i = 0; i < static_cast<int>(_tabButtons.size()); ++i)
    if (Button* b = _tabButtons[static_cast<std::size_t>(i)].Get())
      ListenWhileEnabled(b->onClick, [this, i] { ShowTab(i); });
  // Every opening starts on the first tab.
  const auto toggles = Toggles();
  if (toggles[1]) toggles[1]->SetIsOn(false);
  if (toggles[2]) toggles[2]->SetIsOn(false);
  if (toggles[0]) toggles[0]->SetIsOn(true);
  ListenWhileEnabled(Saves::SoftCurrency().OnValueChanged, [this](int v) { ShowBalance(v); });
  ShowBalance(Saves::SoftCurrency().Value());
}

void ShopScreen::ShowTab(int index) {
  // One tab is on at a time: the others go off first, so their pages (and any roulette) close
  // before the new page opens. Tapping the open tab changes nothing.
  const auto toggles = Toggles();
  for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
    if (i != index && toggles[static_cast<std::size_t>(i)]) toggles[static_cast<std::size_t>(i)]->SetIsOn(false);
  if (Toggle* t = toggles[static_cast<std::size_t>(index)]) t->SetIsOn(true);
}

void ShopScreen::ShowBalance(int balance) {
  if (Text* label = _balanceLabel.Get()) label->SetText(std::to_string(balance));
}

GUIShopCategory* ShopScreen::OpenCategory() const {
  for (const auto& c : _categories)
    if (GUIShopCategory* category = c.Get(); category && category->IsSelected()) return category;
  return nullptr;
}

}  // namespace sw
