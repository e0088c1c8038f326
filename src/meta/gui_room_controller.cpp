/*
 * Keeps the label layer in step with the rooms. When spools appear, it stores the room's info,
 * sets the dots and replaces the old labels with one per live spool; when a swap begins, or the
 * layer is disabled, the labels go. Labels are held as Refs and always removed through Clear.
 */
#include "meta/gui_room_controller.h"

#include "meta/gallery_spool.h"
#include "meta/gui_room_item.h"
#include "meta/rooms_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace sw {

void GUIRoomController::OnEnable() {
  ListenWhileEnabled(RoomsController::OnSpoolsAppear,
                     [this](GUISpoolsRoomInfo& info) { RoomsController_OnSpoolsAppear(info); });
  ListenWhileEnabled(RoomsController::OnSwapBegun, [this] { RoomsController_OnSwapBegun(); });
  // Catches up with a room that was announced before this layer began to listen.
  if (RoomsController* rooms = RoomsController::Instance())
    if (GUISpoolsRoomInfo* info = rooms->CurrentRoomInfo()) RoomsController_OnSpoolsAppear(*info);
}

void GUIRoomController::OnDisable() {
  // The rooms are rebuilt on every opening; labels of the last visit would point at spools gone.
  Clear();
  _hasInfo = false;
  if (GameObject* notice = _emptyNotice.Get()) notice->SetActive(false);
}

void GUIRoomController::Clear() {
  for (const Ref<GUIRoomItem>& item : _createdItems)
    if (GUIRoomItem* i = item.Get()) {
      // Hidden first, because Destroy frees the object only at the end of the frame and old labels
      // would show beside new ones.
      i->gameObject()->SetActive(false);
      Destroy(i->gameObject());
    }
  _createdItems.clear();
}

void GUIRoomController::RoomsController_OnSwapBegun() { Clear(); }

void GUIRoomController::RoomsController_OnSpoolsAppear(const GUISpoolsRoomInfo& info) {
  _currentInfo = info;
  _hasInfo = true;
  for (std::size_t i = 0; i < _roomDots.size(); ++i) {
    GameObject* dot = _roomDots[i].Get();
    if (!dot) continue;
    const int index = static_cast<int>(i);
    dot->SetActive(index < info._totalCount);
    dot->transform()->SetLocalScale(Vector3(index == info._currentIndex ? CURRENT_DOT_SCALE : DOT_SCALE));
    if (_dotSpacing > 0)
      if (auto* rect = dot->GetComponent<RectTransform>()) {
        // Only the dots in use count towards centring: with 3 shown and a spacing of 40, they
        // stand at -40, 0 and 40.
        const int shown = std::min(info._totalCount, static_cast<int>(_roomDots.size()));
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition(
            {(static_cast<float>(index) - 0.5f * static_cast<float>(shown - 1)) * _dotSpacing, 0});
      }
  }
  Clear();
  const Canvas* canvas = Canvas::RootCanvasOf(transform());
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  int shown = 0;
  for (const Ref<GallerySpool>& ref : info._spools) {
    GallerySpool* spool = ref.Get();
    if (!spool) continue;
    // Counted before the template is checked, so the empty notice depends on the spools and not on
    // whether labels can be built.
    ++shown;
    if (!_itemTemplate) break;
    GUIRoomItem* item = nullptr;
    {
      // The label wakes once its place and text are set, as a loaded template would.
      BuildScope scope;
      item = _itemTemplate(transform());
      if (!item) continue;
      GameObject* go = item->gameObject();
      const Vector3& p = spool->ScreenPosition();
      // Screen pixels become canvas units here: x = 600 at a scale factor of 2 gives 300.
      if (auto* rect = go->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vector2(p.x, p.y) / scale);
      go->transform()->SetLocalScale(Vector3(1));
      item->Initialize(*spool);
    }
    _createdItems.push_back(item->SelfRef(item));
  }
  if (GameObject* notice = _emptyNotice.Get()) notice->SetActive(shown == 0);
}

}  // namespace sw
