#pragma once
#include "gui/gui_screen.h"
#include "platform/ui/button.h"

namespace sw {

/// Sound and vibration switches arrive with the settings work; for now the screen opens and closes.
class SettingsScreen : public GUIScreen {
 public:
  SettingsScreen() { _screenType = ScreenTypes::Settings; }
  Ref<Button> _closeButton;
  Button* BackButton() const override { return _closeButton.Get(); }

 protected:
  void OnEnable() override;

 private:
};

}  // namespace sw
