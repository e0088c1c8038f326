#pragma once
#include "gui/gui_screen.h"
#include "platform/ui/button.h"

namespace sw {

/// The gallery's 2D side. The rooms of finished spools arrive with the collection; the way back
/// to the game is already the real one.
class GalleryScreen : public GUIScreen {
 public:
  GalleryScreen() { _screenType = ScreenTypes::Gallery; }
  Ref<Button> _backButton;
  Button* BackButton() const override { return _backButton.Get(); }

 protected:
  void OnEnable() override;

 private:
};

}  // namespace sw
