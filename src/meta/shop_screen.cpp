#include "meta/shop_screen.h"

#include "meta/scene_return.h"
#include "model/scene_names.h"

namespace sw {

void ShopScreen::OnEnable() {
  if (Button* b = _closeButton.Get())
    ListenWhileEnabled(b->onClick, [this] { StartTask(ReturnToGameScene(SceneNames::SHOP)); });
}

}  // namespace sw
