#pragma once
#include "platform/core/object.h"

#include <string>

namespace sw {

class Button;

/// A card with a title, a message and a close button over the dimmed scene, for screens whose
/// content comes later.
GameObject* CardScreen(Transform* canvas, const std::string& name, const std::string& title, const std::string& message,
                       Button** close);

}  // namespace sw
