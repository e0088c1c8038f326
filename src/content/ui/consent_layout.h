#pragma once
#include "platform/core/object.h"

namespace sw {

class GDPRScreen;

/// The consent screen: the terms in short, the privacy-policy button and the accept button. Built
/// inactive; the consent controller shows it.
GDPRScreen* BuildConsentScreen(Transform* canvas);
/// The waiting look while the consent query runs: the game's name over softly pulsing dots, so
/// the wait reads as "one moment", not as a frozen window. Built inactive.
GameObject* BuildConsentWaiting(Transform* canvas);

}  // namespace sw
