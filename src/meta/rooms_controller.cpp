/*
 * Maps the stored records onto numbered rooms and shows them by taking turns with the room objects
 * in _rooms. Initialize picks the opening index, fills the active room and announces its spools; a
 * swipe moves the index, fills the free room, slides both and then makes the free one active.
 * Record r stands in room r / slots at slot r % slots. Listeners get one shared info object,
 * refilled before each announcement, and _isBusy holds off swipes while a swap runs.
 */
#include "meta/rooms_controller.h"

#include "meta/gallery_screen.h"
#include "meta/gallery_spool.h"
#include "meta/room.h"
#include "meta/spools_storage_controller.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"

#include <algorithm>

namespace sw {

// With six slots, 13 records give 12 / 6 + 1 = 3 rooms and 12 give 11 / 6 + 1 = 2. For none, -1 /
// 6 truncates to 0, which leaves 1.
int RoomsController::RoomsCountFor(int records, int slots) {
  if (slots <= 0) return 0;
  // Integer division as the record arithmetic has it: no records still make one (empty) room.
  return (records - 1) / slots + 1;
}

int RoomsController::OpeningRoomFor(int records, int slots) {
  if (slots <= 0) return -1;
  // The subtraction keeps a full last room from opening an empty one after it: 12 records in rooms
  // of six give 2 - 1 = 1, 13 give 2, and 0 give -1.
  return records / slots - (records % slots == 0 ? 1 : 0);
}

void RoomsController::OnEnable() {
  ListenWhileEnabled(GalleryScreen::OnSwiped, [this](bool isLeft) { RoomsScreen_OnSwiped(isLeft); });
}

int RoomsController::SlotCount() const {
  const Room* room = _activeRoom.Get();
  return room ? room->SlotCount() : 0;
}

int RoomsController::RecordCount() const {
  SpoolsStorageController* storage = _storageController.Get();
  return storage ? static_cast<int>(storage->CurrentState()._spoolSaveInfos.size()) : 0;
}

int RoomsController::RoomsCount() const { return RoomsCountFor(RecordCount(), SlotCount()); }

// A replaced spool is freed only at the end of the frame, so those queued for destruction are left
// out.
std::vector<GallerySpool*> RoomsController::SpoolsIn(const Room& room) {
  std::vector<GallerySpool*> out;
  for (GallerySpool* spool : room.GetComponentsInChildren<GallerySpool>(false))
    if (!spool->gameObject()->isDestroyQueued()) out.push_back(spool);
  return out;
}

void RoomsController::Initialize() {
  if (SpoolsStorageController* storage = SpoolsStorageController::Instance())
    _storageController = storage->SelfRef(storage);
  if (!_rooms.empty()) _activeRoom = _rooms.front();
  Room* room = _activeRoom.Get();
  if (!room) return;
  // An empty collection has no opening room (-1): its one room stands empty, and the gallery
  // screen says what will fill it.
  _currentIndex = std::max(OpeningRoomFor(RecordCount(), SlotCount()), 0);
  CreateRoom(_currentIndex, *room);
  _currentRoomInfo = std::make_unique<GUISpoolsRoomInfo>();
  FillInfo(*_currentRoomInfo);
  OnSpoolsAppear.Raise(*_currentRoomInfo);
}

void RoomsController::FillInfo(GUISpoolsRoomInfo& info) const {
  info._spools.clear();
  if (Room* room = _activeRoom.Get())
    for (GallerySpool* spool : SpoolsIn(*room)) info._spools.push_back(spool->SelfRef(spool));
  info._currentIndex = _currentIndex;
  info._totalCount = RoomsCount();
}

void RoomsController::UpdateScreenPosition(GallerySpool& spool) const {
  const Vector3 anchor = spool.transform()->position() + Vector3(0, _labelOffset, 0);
  if (Camera* camera = _roomCamera.Get()) spool._screenPosition = camera->WorldToScreenPoint(anchor);
}

void RoomsController::CreateRoom(int roomIndex, Room& room) {
  for (GallerySpool* old : SpoolsIn(room)) {
    // Gone from the room at once, freed at the end of the frame.
    old->gameObject()->SetActive(false);
    Destroy(old->gameObject());
  }
  room.ShowLook(roomIndex);
  SpoolsStorageController* storage = _storageController.Get();
  if (!storage) return;
  const std::vector<SpoolSaveInfo>& records = storage->CurrentState()._spoolSaveInfos;
  const int slots = room.SlotCount();
  for (int i = 0; i < slots; ++i) {
    // Room 2 with six slots takes records 12 to 17; numbers past the last record leave their slots
    // empty. The wide type keeps the product from overflowing int.
    const long long r = static_cast<long long>(roomIndex) * slots + i;
    if (r < 0 || r >= static_cast<long long>(records.size())) continue;
    Transform* slot = room.ItemTransforms()[static_cast<std::size_t>(i)].Get();
    if (!slot) continue;
    const SpoolSaveInfo& record = records[static_cast<std::size_t>(r)];
    GallerySpool* spool = storage->CreateCoilByInfo(record);
    if (!spool) continue;
    spool->_spoolSaveInfo = record;
    spool->_id = record._name;
    Transform* t = spool->transform();
    // Parented first, so the local scale counts against the room; rotation and position are then
    // set in world space.
    t->SetParent(room.transform(), true);
    // Upright, as a finished spool stands.
    t->SetRotation(EulerDegrees({0, 0, -90}));
    t->SetLocalScale(Vector3(_scale));
    t->SetPosition(slot->position());
    UpdateScreenPosition(*spool);
  }
}

void RoomsController::RoomsScreen_OnSwiped(bool isLeft) {
  if (_isBusy) return;
  const int old = _currentIndex;
  const int last = std::max(RoomsCount() - 1, 0);
  // At either end the clamp returns the old index and no swap starts.
  _currentIndex = std::clamp(isLeft ? _currentIndex - 1 : _currentIndex + 1, 0, last);
  if (_currentIndex != old) StartTask(SwapRoomTask(isLeft));
}

Task RoomsController::SwapRoomTask(bool isLeft) {
  _isBusy = true;
  OnSwapBegun.Raise();
  Room* active = _activeRoom.Get();
  Room* free = nullptr;
  for (const Ref<Room>& r : _rooms)
    if (r.Get() && r.Get() != active) {
      free = r.Get();
      break;
    }
  if (!active || !free) {
    _isBusy = false;
    co_return;
  }
  CreateRoom(_currentIndex, *free);
  // Refs, as either room may be destroyed while the slide waits between frames.
  Ref<Room> activeRef = _activeRoom, freeRef = free->SelfRef(free);

  const Vector3 p = active->transform()->position();
  const float d = _distanceBetweenRooms;
  const Vector3 freeStart = p + Vector3(isLeft ? -d : d, 0, 0);
  const Vector3 freeEnd = p;
  const Vector3 activeStart = p;
  const Vector3 activeEnd = p + Vector3(isLeft ? p.x + d : p.x - d, 0, 0);

  auto place = [&](float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    if (Room* r = freeRef.Get()) r->transform()->SetPosition(freeStart + (freeEnd - freeStart) * f);
    if (Room* r = activeRef.Get()) r->transform()->SetPosition(activeStart + (activeEnd - activeStart) * f);
  };
  const float duration = _swapDuration;
  for (float t = 0; t < duration; t += Time::deltaTime()) {
    place(_swapCurve.Evaluate(t / duration));
    co_await NextFrame{};
  }
  // The loop ends without placing the rooms at factor 1, so the final positions are set here; a
  // zero duration skips the loop and its division.
  place(1.0f);
  Room* now = freeRef.Get();
  if (!now) {
    _isBusy = false;
    co_return;
  }
  _activeRoom = freeRef;
  // CreateRoom measured these anchors where the room stood before the slide, so they are measured
  // again at rest.
  for (GallerySpool* spool : SpoolsIn(*now)) UpdateScreenPosition(*spool);
  if (!_currentRoomInfo) _currentRoomInfo = std::make_unique<GUISpoolsRoomInfo>();
  FillInfo(*_currentRoomInfo);
  OnSpoolsAppear.Raise(*_currentRoomInfo);
  // Cleared last, so a swipe made by a listener during the announcement is ignored.
  _isBusy = false;
}

}  // namespace sw
