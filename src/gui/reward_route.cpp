/*
 * Picks the screen that follows a claimed reward; without a GUIManager instance nothing is shown.
 */
#include "gui/reward_route.h"

#include "gui/gui_manager.h"
#include "model/chest_room_visit.h"

namespace sw {

void ShowChestRoomOrGift() {
  if (GUIManager* gui = GUIManager::Instance())
    gui->ShowScreen(ShouldOpenChestRoom() ? ScreenTypes::ChestRoom : ScreenTypes::Gift);
}

}  // namespace sw
