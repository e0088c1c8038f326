#pragma once
#include "platform/core/object.h"

namespace sw {

class GUIScreen;

/// The chest room's prize drawer with the tuned prizes (in "General").
void BuildChestRoomController();
GUIScreen* BuildChestRoomScreen(Transform* canvas);
GUIScreen* BuildGiftScreen(Transform* canvas);

}  // namespace sw
