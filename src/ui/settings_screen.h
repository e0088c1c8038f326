#pragma once
#include "platform/ui/button.h"
#include "ui/gui_screen.h"

namespace sw {

/// Sound and vibration switches arrive with the settings work; for now the screen opens and closes.
class SettingsScreen : public GUIScreen {
 public:
  SettingsScreen() { _screenType = ScreenTypes::Settings; }
  Ref<Button> _closeButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription _closeSub = 0;
};

}  // namespace sw
