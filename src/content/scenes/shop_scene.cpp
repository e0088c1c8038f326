// "ShopScene": the preview of the selected looks.
#include "content/scenes/scenes.h"
#include "platform/components/camera.h"

namespace sw {

void BuildShopScene() {
  GameObject* camObj = GameObject::Create("ShopCamera");
  camObj->transform()->SetPosition({0, 1, 6});
  camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0xDDF1EC);
}

}  // namespace sw
