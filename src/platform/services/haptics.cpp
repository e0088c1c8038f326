/*
 * Keeps the desktop's haptics switch and logs it only when it changes.
 */
#include "platform/services/haptics.h"

#include "platform/core/log.h"

namespace sw {

void DesktopHaptics::SetHapticsActive(bool active) {
  if (active_ != active) Log::Info("Haptics: {}", active ? "on" : "off");
  active_ = active;
}

}  // namespace sw
