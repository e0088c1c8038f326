#pragma once
#include "platform/ui/button.h"
#include "ui/gui_screen.h"

namespace sw {

/// The gallery's 2D side. The rooms of finished spools arrive with the collection; the way back
/// to the game is already the real one.
class GalleryScreen : public GUIScreen {
 public:
  GalleryScreen() { _screenType = ScreenTypes::Gallery; }
  Ref<Button> _backButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription _backSub = 0;
};

}  // namespace sw
