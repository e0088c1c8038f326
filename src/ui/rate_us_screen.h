#pragma once
#include "gui/gui_screen.h"
#include "model/rate_us_events.h"
#include "platform/ui/button.h"

#include <string>

namespace sw {

/// Asks the player to rate the game on its store. The level's finish shows it over the game screen
/// at the levels of RateUsScreenEvents::ShouldShow and waits for OnClosed before the result.
class RateUsScreen : public GUIScreen, public RateUsScreenEvents {
 public:
  RateUsScreen() { _screenType = ScreenTypes::RateUs; }

  // Authored in the layout: the game's store pages.
  std::string _iosUrl;
  std::string _androidUrl;
  Ref<Button> _closeBtn;
  Ref<Button> _rateUsBtn;

  /// The address the rate button opens: empty until the screen has been shown.
  const std::string& TargetUrl() const { return _targetUrl; }
  Button* BackButton() const override { return _closeBtn.Get(); }

  void CloseBtnHandler();
  void RateUsBtnHandler();

 protected:
  void OnEnable() override;

 private:
  std::string _targetUrl;
};

}  // namespace sw
