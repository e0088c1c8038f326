#pragma once
#include "platform/core/task.h"

#include <string>

namespace sw {

/// Leaves a side scene (gallery, shop) for the game scene and the main screen, behind the cover.
Task ReturnToGameScene(std::string sideScene);

}  // namespace sw
