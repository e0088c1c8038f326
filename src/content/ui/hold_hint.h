#pragma once
#include "platform/core/object.h"

namespace sw {

/// The "hold to wind" hint: a pressing hand over the coil and a short caption, gently pulsing.
GameObject* BuildHoldHint(Transform* parent);

}  // namespace sw
