#pragma once
#include "gui/gui_screen.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

#include <memory>

namespace sw {

class Sprite;

/// The sound, vibration and colour symbol switches. All are the player's persisted values;
/// vibration also switches the device's haptics at once.
class SettingsScreen : public GUIScreen {
 public:
  SettingsScreen() { _screenType = ScreenTypes::Settings; }

  // Authored in the layout.
  Ref<Button> _closeButton;
  Ref<Button> _soundButton;
  Ref<Button> _vibrationButton;
  Ref<Text> _soundsLabel;
  Ref<Text> _vibrationLabel;
  /// Shapes on the palette's buttons and the rings they paint, for players who tell colours apart
  /// poorly. Off until the player turns it on.
  Ref<Button> _symbolsButton;
  Ref<Text> _symbolsLabel;
  Ref<UIImage> _symbolsFace;
  /// The speaker beside the sound switch, showing sound waves or a muted speaker.
  Ref<UIImage> _soundIcon;
  std::shared_ptr<Sprite> _soundOnSprite;
  std::shared_ptr<Sprite> _soundOffSprite;
  /// The switches' faces and the look of each state: a coloured pill while on, a plain one while off.
  Ref<UIImage> _soundFace;
  Ref<UIImage> _vibrationFace;
  std::shared_ptr<Sprite> _switchOnSprite;
  std::shared_ptr<Sprite> _switchOffSprite;
  Color _switchOnTextColor = Color::White();
  Color _switchOffTextColor = Color::White();

  Button* BackButton() const override { return _closeButton.Get(); }

  void CloseButtonHandler();
  void SoundsButtonHandler();
  void VibrationButtonHandler();
  void SymbolsButtonHandler();

  /// "On" for any value above 0, "Off" otherwise.
  static const char* SwitchText(int value);

 protected:
  void OnEnable() override;

 private:
  void RefreshLabels();
};

}  // namespace sw
