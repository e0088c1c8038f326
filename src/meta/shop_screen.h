#pragma once
#include "platform/ui/button.h"
#include "ui/gui_screen.h"

namespace sw {

/// The shop's 2D side. Its pages arrive with the store; closing it is already the real flow.
class ShopScreen : public GUIScreen {
 public:
  ShopScreen() { _screenType = ScreenTypes::Shop; }
  Ref<Button> _closeButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription _closeSub = 0;
};

}  // namespace sw
