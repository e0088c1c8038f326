// "Rooms": the gallery of finished spools.
#include "content/scenes/scenes.h"
#include "platform/components/camera.h"

namespace sw {

void BuildRoomsScene() {
  GameObject* camObj = GameObject::Create("RoomCamera");
  camObj->transform()->SetPosition({0, 1, 6});
  camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0xFCE6D6);
}

}  // namespace sw
