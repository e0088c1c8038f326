#pragma once
// The consent screen of the consent scene. The controller shows and hides it directly; the screen
// manager of the general scene does not exist yet when it is up.
#include "gui/gui_screen.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

#include <string>

namespace sw {

class GDPRScreen : public GUIScreen {
 public:
  GDPRScreen() { _screenType = ScreenTypes::GDPR; }

  /// The address of the privacy policy; set in the layout.
  std::string _PPUrl;
  Ref<Button> _buttonPP;
  Ref<Button> _acceptButton;

  /// The player accepted the terms.
  static inline Event<> OnAccepted;

  void AcceptButtonHandler();
  void PPButtonHandler();

 protected:
  void OnEnable() override;
};

}  // namespace sw
