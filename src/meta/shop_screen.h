#pragma once
#include "gui/gui_screen.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

#include <array>

namespace sw {

class GUIShopCategory;
class Text;

/// The shop's 2D side over the preview scene: three category tabs, each driving one category
/// page, the player's coins, and the way back to the game.
class ShopScreen : public GUIScreen {
 public:
  ShopScreen() { _screenType = ScreenTypes::Shop; }
  /// Opened first, on every opening; the page of the first tab.
  Ref<GUIShopCategory> _defaultCategory;
  Ref<Button> _closeButton;
  Ref<Toggle> _toggle1;
  Ref<Toggle> _toggle2;
  Ref<Toggle> _toggle3;
  /// What the player taps on each tab (the toggles only show which one is on).
  std::array<Ref<Button>, 3> _tabButtons;
  /// The category page of each tab, in tab order.
  std::array<Ref<GUIShopCategory>, 3> _categories;
  Ref<Text> _balanceLabel;

  Button* BackButton() const override { return _closeButton.Get(); }
  /// The category whose tab is on (null when none).
  GUIShopCategory* OpenCategory() const;

 protected:
  void OnEnable() override;

 private:
  void ShowTab(int index);
  void ShowBalance(int balance);
  std::array<Toggle*, 3> Toggles() const { return {_toggle1.Get(), _toggle2.Get(), _toggle3.Get()}; }
};

}  // namespace sw
