#pragma once
#include "boot/game_session.h"

namespace sw {

/// The device's sound output and its way of opening addresses: the system's own in a window,
/// silent and logged otherwise, so headless QA runs and tests neither play sound nor start a
/// browser.
void InstallDeviceServices(DisplayMode mode);

}  // namespace sw
