#pragma once
// The gallery's 3D side: the collection's records fill rooms of a fixed number of slots in order,
// one room is on display, and a swipe slides the neighbouring room in.
#include "meta/gui_spools_room_info.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"

#include <memory>
#include <vector>

namespace sw {

class Camera;
class GallerySpool;
class Room;
class SpoolsStorageController;

class RoomsController : public SceneSingleton<RoomsController> {
 public:
  // Authored in the scene.
  /// Two rooms: one on display and one free for the next swap.
  std::vector<Ref<Room>> _rooms;
  float _scale = 0.5f;
  /// Height of a label's anchor above its spool, world units.
  float _labelOffset = 1.5f;
  /// Normalised swap time to the interpolation factor.
  AnimationCurve _swapCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _swapDuration = 0.3f;
  float _distanceBetweenRooms = 5.0f;
  Ref<Camera> _roomCamera;

  /// The spools of the room on display are in place: at the end of Initialize and of every swap.
  static inline Event<GUISpoolsRoomInfo&> OnSpoolsAppear;
  static inline Event<> OnSwapBegun;

  /// Room count for n records in rooms of s slots: (n - 1) / s + 1, so one room when empty.
  static int RoomsCountFor(int records, int slots);
  /// The room the gallery opens at: the last, with the newest records; -1 for no records.
  static int OpeningRoomFor(int records, int slots);

  /// Builds the room on display from the collection. Runs once, on the rooms scene's first frame.
  void Initialize();
  /// Fills a room with the spools of that room index (and dresses it in its look).
  void CreateRoom(int roomIndex, Room& room);
  void RoomsScreen_OnSwiped(bool isLeft);

  /// Null until Initialize has run.
  GUISpoolsRoomInfo* CurrentRoomInfo() const { return _currentRoomInfo.get(); }
  Room* ActiveRoom() const { return _activeRoom.Get(); }
  int CurrentIndex() const { return _currentIndex; }
  bool IsBusy() const { return _isBusy; }
  int RoomsCount() const;
  int RecordCount() const;
  /// The display spools standing in a room, in hierarchy order.
  static std::vector<GallerySpool*> SpoolsIn(const Room& room);

 protected:
  void OnEnable() override;
  void Start() override { Initialize(); }

 private:
  Task SwapRoomTask(bool isLeft);
  void UpdateScreenPosition(GallerySpool& spool) const;
  int SlotCount() const;
  void FillInfo(GUISpoolsRoomInfo& info) const;

  std::unique_ptr<GUISpoolsRoomInfo> _currentRoomInfo;
  Ref<SpoolsStorageController> _storageController;
  Ref<Room> _activeRoom;
  int _currentIndex = 0;
  bool _isBusy = false;
};

}  // namespace sw
