#pragma once
#include "platform/core/object.h"

namespace sw {

/// The general scene's rewarded-video pieces: the ad manager with the ad units of every platform,
/// and the house video surface above every screen (it must be built after the transition cover).
void BuildAdvertising(Transform* canvas);

}  // namespace sw
