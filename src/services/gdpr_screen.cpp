/*
 * Turns the consent screen's two buttons into an accept event and an opened privacy policy,
 * listening only while the screen is enabled.
 */
#include "services/gdpr_screen.h"

#include "platform/services/services.h"
#include "services/consent_status.h"

namespace sw {

void GDPRScreen::OnEnable() {
  if (Button* b = _buttonPP.Get()) ListenWhileEnabled(b->onClick, [this] { PPButtonHandler(); });
  if (Button* b = _acceptButton.Get()) ListenWhileEnabled(b->onClick, [this] { AcceptButtonHandler(); });
}

void GDPRScreen::AcceptButtonHandler() { OnAccepted.Raise(); }

void GDPRScreen::PPButtonHandler() {
  // Only an opening that reports success is counted.
  if (Services::UrlOpener().Open(_PPUrl)) ++ConsentStatus::Current().privacyPolicyOpened;
}

}  // namespace sw
