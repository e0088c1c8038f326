#pragma once
#include "gui/gui_screen.h"
#include "platform/ui/button.h"

namespace sw {

/// The shop's 2D side. Its pages arrive with the store; closing it is already the real flow.
class ShopScreen : public GUIScreen {
 public:
  ShopScreen() { _screenType = ScreenTypes::Shop; }
  Ref<Button> _closeButton;
  Button* BackButton() const override { return _closeButton.Get(); }

 protected:
  void OnEnable() override;

 private:
};

}  // namespace sw
