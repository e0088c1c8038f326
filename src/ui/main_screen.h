#pragma once
#include "gui/gui_screen.h"
#include "platform/core/task.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace sw {

/// The hub between levels: the next level's number, play, shop, gallery and settings.
class MainScreen : public GUIScreen {
 public:
  MainScreen() { _screenType = ScreenTypes::Main; }

  Ref<Text> _levelLabel;
  Ref<Button> _playButton;
  Ref<Button> _shopButton;
  Ref<Button> _galleryButton;
  Ref<Button> _settingsButton;

  void ProcessClick();
  void ShopButtonHandler();
  void GalleryButtonHandler();
  void SettingsButtonHandler();

 protected:
  void OnEnable() override;

 private:
  /// Loads the scene additively behind the cover, drops the game scene, shows the screen.
  Task EnterSceneTask(std::string sceneName, ScreenTypes screen);
};

}  // namespace sw
