/*
 * Builds three independent report sections: the settings with the audio state, the rate-us prompt
 * and the system message popup. The stored choices come from Saves and the label texts from the
 * open settings screen, so a report can show both what is saved and what the player reads.
 */
#include "boot/report_settings.h"

#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/services/services.h"
#include "services/sound_effects.h"
#include "ui/gui_system_message_controller.h"
#include "ui/rate_us_screen.h"
#include "ui/settings_screen.h"

namespace sw {

using nlohmann::json;

namespace {

// Null when there is no GUI manager, no such screen, or a screen of another class. It does not
// tell whether the screen is on show; a caller that cares checks that itself.
template <class T>
T* Screen(ScreenTypes type) {
  GUIManager* gui = GUIManager::Instance();
  return gui ? dynamic_cast<T*>(gui->FindScreen(type)) : nullptr;
}

}  // namespace

json SettingsReport() {
  json s;
  s["sound"] = Saves::IsSounds().Value();
  s["vibration"] = Saves::IsVibration().Value();
  s["colourSymbols"] = Saves::IsColourSymbols().Value();
  // The labels start as null so that their keys are present even with the screen closed.
  s["soundLabel"] = nullptr;
  s["vibrationLabel"] = nullptr;
  s["colourSymbolsLabel"] = nullptr;
  if (auto* screen = Screen<SettingsScreen>(ScreenTypes::Settings); screen && screen->isActiveAndEnabled()) {
    if (Text* t = screen->_soundsLabel.Get()) s["soundLabel"] = t->text();
    if (Text* t = screen->_vibrationLabel.Get()) s["vibrationLabel"] = t->text();
    if (Text* t = screen->_symbolsLabel.Get()) s["colourSymbolsLabel"] = t->text();
  }
  s["haptics"] = Services::Haptics().IsHapticsActive();
  json audio;
  audio["device"] = Services::Audio().Name();
  json played = json::object();
  const auto& counts = SoundEffects::PlayedCounts();
  // The position in counts is taken as the SoundEffect's numeric value, so the two orders have to
  // match.
  for (std::size_t i = 0; i < counts.size(); ++i)
    played[std::string(SoundEffectName(static_cast<SoundEffect>(i)))] = counts[i];
  audio["played"] = played;
  audio["humVolume"] = SoundEffects::HumVolume();
  audio["humPitch"] = SoundEffects::HumPitch();
  s["audio"] = audio;
  return s;
}

json RateUsReport() {
  json r;
  r["rated"] = Saves::IsRateUsShown().Value();
  auto* screen = Screen<RateUsScreen>(ScreenTypes::RateUs);
  r["targetUrl"] = screen ? json(screen->TargetUrl()) : json(nullptr);
  json opened = json::array();
  // Only the logging opener keeps a list. With another opener "opened" is an empty array, which
  // then says nothing about whether a link was opened.
  if (auto* logging = dynamic_cast<LoggingUrlOpener*>(&Services::UrlOpener()))
    for (const std::string& url : logging->Opened()) opened.push_back(url);
  r["opened"] = opened;
  return r;
}

json PopupReport() {
  GUISystemMesssageController* popup = GUISystemMesssageController::Instance();
  if (!popup) return nullptr;
  json p;
  p["text"] = popup->LastMessage();
  p["visible"] = popup->IsVisible();
  p["busy"] = popup->IsBusy();
  p["shown"] = popup->ShownCount();
  return p;
}

}  // namespace sw
