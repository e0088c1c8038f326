/*
 * Flips three persisted switches and redraws their labels, faces and the speaker icon from the
 * stored values. Enabling the screen binds the buttons and refreshes once; each switch handler
 * then writes its value and refreshes again, so the screen keeps no copy of the settings. Closing
 * leads to the main screen.
 */
#include "ui/settings_screen.h"

#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/services/services.h"

namespace sw {

const char* SettingsScreen::SwitchText(int value) { return value > 0 ? "On" : "Off"; }

void SettingsScreen::OnEnable() {
  if (Button* b = _closeButton.Get()) ListenWhileEnabled(b->onClick, [this] { CloseButtonHandler(); });
  if (Button* b = _soundButton.Get()) ListenWhileEnabled(b->onClick, [this] { SoundsButtonHandler(); });
  if (Button* b = _vibrationButton.Get()) ListenWhileEnabled(b->onClick, [this] { VibrationButtonHandler(); });
  if (Button* b = _symbolsButton.Get()) ListenWhileEnabled(b->onClick, [this] { SymbolsButtonHandler(); });
  RefreshLabels();
}

void SettingsScreen::CloseButtonHandler() {
  if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Main);
}

void SettingsScreen::SoundsButtonHandler() {
  PrefsInt& sounds = Saves::IsSounds();
  // 0 becomes 1 and anything else becomes 0, so after a press the stored value is one of those
  // two.
  sounds.SetValue(sounds.Value() == 0 ? 1 : 0);
  RefreshLabels();
}

void SettingsScreen::VibrationButtonHandler() {
  PrefsInt& vibration = Saves::IsVibration();
  vibration.SetValue(vibration.Value() == 0 ? 1 : 0);
  RefreshLabels();
  // Reads the value just written: a press that takes 0 to 1 passes true, one that takes 1 to 0
  // passes false.
  Services::Haptics().SetHapticsActive(vibration.Value() > 0);
}

void SettingsScreen::SymbolsButtonHandler() {
  // Stored at once, like the other switches: the store is written before the screen can move on.
  PrefsInt& symbols = Saves::IsColourSymbols();
  // Tests for above 0, as the label does, so a negative value, shown as "Off", turns to 1.
  symbols.SetValue(symbols.Value() > 0 ? 0 : 1);
  RefreshLabels();
}

void SettingsScreen::RefreshLabels() {
  const bool sound = Saves::IsSounds().Value() > 0;
  const bool vibration = Saves::IsVibration().Value() > 0;
  auto show = [this](Text* label, UIImage* face, bool on, int value) {
    if (label) {
      label->SetText(SwitchText(value));
      label->color = on ? _switchOnTextColor : _switchOffTextColor;
    }
    // A state with no sprite authored leaves the face as it is instead of blanking it.
    if (face)
      if (auto sprite = on ? _switchOnSprite : _switchOffSprite) face->sprite = sprite;
  };
  show(_soundsLabel.Get(), _soundFace.Get(), sound, Saves::IsSounds().Value());
  show(_vibrationLabel.Get(), _vibrationFace.Get(), vibration, Saves::IsVibration().Value());
  const int symbols = Saves::IsColourSymbols().Value();
  show(_symbolsLabel.Get(), _symbolsFace.Get(), symbols > 0, symbols);
  if (UIImage* icon = _soundIcon.Get())
    if (auto sprite = sound ? _soundOnSprite : _soundOffSprite) icon->sprite = sprite;
}

}  // namespace sw
