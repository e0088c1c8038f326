#include "ui/rate_us_screen.h"

#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/services/runtime_platform.h"
#include "platform/services/services.h"

namespace sw {

void RateUsScreen::OnEnable() {
  if (Button* b = _closeBtn.Get()) ListenWhileEnabled(b->onClick, [this] { CloseBtnHandler(); });
  if (Button* b = _rateUsBtn.Get()) ListenWhileEnabled(b->onClick, [this] { RateUsBtnHandler(); });
  // A desktop has no store of its own: its browser opens the Android page, as the phones do.
  _targetUrl = CurrentRuntimePlatform() == RuntimePlatform::IOS ? _iosUrl : _androidUrl;
}

void RateUsScreen::CloseBtnHandler() {
  // A second press in the same frame finds the screen already gone and closes nothing twice.
  if (!isActiveAndEnabled()) return;
  if (GUIManager* g = GUIManager::Instance()) g->Back();
  OnClosed.Raise();
}

void RateUsScreen::RateUsBtnHandler() {
  if (!isActiveAndEnabled()) return;
  // What the system does with the address is its own affair: the prompt closes either way.
  Services::UrlOpener().Open(_targetUrl);
  Saves::IsRateUsShown().SetValue(1);
  CloseBtnHandler();
}

}  // namespace sw
