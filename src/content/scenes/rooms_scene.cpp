// "Rooms": the gallery of finished spools. Two rooms take turns, one on display and one sliding in,
// each dressed in the look of the room index it shows.
#include "content/gallery/room_looks.h"
#include "content/scenes/scenes.h"
#include "meta/room.h"
#include "meta/rooms_controller.h"
#include "platform/components/camera.h"

namespace sw {

void BuildRoomsScene() {
  GameObject* camObj = GameObject::Create("RoomCamera");
  camObj->transform()->SetPosition({0, 1.25f, 7.4f});
  camObj->transform()->SetEulerAngles({-2, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = 40;
  camera->backgroundColor = Color::Hex(0x3B2A55);

  // Lamps above and in front: the spools' fronts lit, their right sides in soft shade.
  GameObject* lightObj = GameObject::Create("RoomLight");
  lightObj->transform()->SetEulerAngles({-35, -22, 0});
  auto* light = lightObj->AddComponent<Light>();
  light->color = Color::Hex(0xFFF1E2);
  light->intensity = 0.8f;
  Light::ambient = Color(0.55f, 0.52f, 0.58f, 1);

  GameObject* controllerObj = GameObject::Create("RoomsController");
  auto* rooms = controllerObj->AddComponent<RoomsController>();
  rooms->_roomCamera = camera->SelfRef(camera);
  rooms->_distanceBetweenRooms = GalleryContent::ROOM_WIDTH;
  rooms->_swapDuration = 0.3f;
  // The spools stand half a unit tall each way: the score floats just over the top of each.
  rooms->_labelOffset = 0.85f;
  // Quick out of the start, settling gently into place.
  rooms->_swapCurve = AnimationCurve({{0, 0, 0, 2.2f}, {1, 1, 0, 0}});

  for (int r = 0; r < 2; ++r) {
    GameObject* roomObj = GameObject::Create("Room_" + std::to_string(r), controllerObj->transform());
    // The free room waits off to the side until a swap brings it in.
    roomObj->transform()->SetPosition({r == 0 ? 0.0f : GalleryContent::ROOM_WIDTH, 0, 0});
    auto* room = roomObj->AddComponent<Room>();
    for (int look = 0; look < GalleryContent::LOOK_COUNT; ++look) {
      GameObject* lookObj = GalleryContent::BuildRoomLook(roomObj->transform(), look);
      room->_looks.push_back(lookObj->ref());
    }
    for (std::size_t i = 0; i < GalleryContent::SLOT_POSITIONS.size(); ++i) {
      GameObject* slot = GameObject::Create("Slot_" + std::to_string(i), roomObj->transform());
      slot->transform()->SetLocalPosition(GalleryContent::SLOT_POSITIONS[i]);
      room->_itemTransforms.push_back(slot->transform()->SelfRef(slot->transform()));
    }
    room->ShowLook(r);
    rooms->_rooms.push_back(room->SelfRef(room));
  }
}

}  // namespace sw
