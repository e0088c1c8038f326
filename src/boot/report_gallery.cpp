/*
 * Reports the saved spool collection and the gallery that displays it, as two independent views.
 * CollectionReport reads the storage's records, whatever is on screen; GalleryReport joins the
 * rooms controller's position with what the gallery screen's layer currently displays. Neither
 * changes anything.
 */
#include "boot/report_gallery.h"

#include "gui/gui_manager.h"
#include "meta/gallery_spool.h"
#include "meta/gui_room_controller.h"
#include "meta/gui_room_item.h"
#include "meta/rooms_controller.h"
#include "meta/spools_storage_controller.h"
#include "platform/ui/rect_transform.h"

namespace sw {

nlohmann::json CollectionReport() {
  using nlohmann::json;
  SpoolsStorageController* storage = SpoolsStorageController::Instance();
  // Null means no storage; a storage without records gives a count of 0 and an empty list.
  if (!storage) return nullptr;
  const std::vector<SpoolSaveInfo>& records = storage->CurrentState()._spoolSaveInfos;
  json list = json::array();
  for (const SpoolSaveInfo& r : records)
    list.push_back({{"name", r._name},
                    {"levelNumber", r._levelNumber},
                    {"progress", r._progress},
                    {"stars", r._starCount},
                    {"materialId", r._materialId},
                    {"decorations", r._decorationInfos.size()}});
  return {{"count", records.size()}, {"records", list}};
}

bool IsGalleryBusy() {
  RoomsController* rooms = RoomsController::Instance();
  return rooms && rooms->IsBusy();
}

nlohmann::json GalleryReport() {
  using nlohmann::json;
  RoomsController* rooms = RoomsController::Instance();
  if (!rooms) return nullptr;
  json g;
  g["room"] = rooms->CurrentIndex();
  g["rooms"] = rooms->RoomsCount();
  g["busy"] = rooms->IsBusy();
  json labels = json::array(), dots = json::array();
  bool empty = false;
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Gallery) : nullptr;
  GUIRoomController* layer = screen ? screen->GetComponentInChildren<GUIRoomController>(true) : nullptr;
  // While the layer is disabled, labels and dots stay empty and "empty" stays false, so "empty":
  // false alone does not prove that the collection has records.
  if (layer && layer->isActiveAndEnabled()) {
    for (const Ref<GUIRoomItem>& ref : layer->CreatedItems()) {
      GUIRoomItem* item = ref.Get();
      // A created item may since have been destroyed, leaving a reference that resolves to null.
      if (!item) continue;
      int stars = 0;
      // Counts the star objects switched on in the label, which is what the player sees, not the
      // saved star count.
      for (const Ref<GameObject>& s : item->_stars) stars += s && s->activeSelf() ? 1 : 0;
      const Text* text = item->_progressLabel.Get();
      const RectTransform* rect = item->GetComponent<RectTransform>();
      const Vector2 centre = rect ? rect->ScreenRect().center() : Vector2(0);
      labels.push_back({{"name", item->gameObject()->name()},
                        {"text", text ? text->text() : std::string()},
                        {"stars", stars},
                        {"position", {centre.x, centre.y}}});
    }
    // Hidden dots are skipped, but the comparison uses the dot's index in the full list. Three
    // shown dots with a current index of 1 give [false, true, false]; without room info each entry
    // is false.
    const GUISpoolsRoomInfo* info = layer->CurrentInfo();
    for (std::size_t i = 0; i < layer->_roomDots.size(); ++i)
      if (GameObject* dot = layer->_roomDots[i].Get(); dot && dot->activeSelf())
        dots.push_back(info && static_cast<int>(i) == info->_currentIndex);
    GameObject* notice = layer->_emptyNotice.Get();
    // Tested through the hierarchy, so a notice under a hidden parent does not count as shown.
    empty = notice && notice->activeInHierarchy();
  }
  g["labels"] = labels;
  g["dots"] = dots;
  g["empty"] = empty;
  return g;
}

}  // namespace sw
