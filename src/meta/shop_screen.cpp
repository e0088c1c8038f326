#include "meta/shop_screen.h"

#include "core/application_manager.h"
#include "meta/scene_return.h"

namespace sw {

void ShopScreen::OnEnable() {
  if (Button* b = _closeButton.Get())
    _closeSub = b->onClick.Subscribe([this] { StartTask(ReturnToGameScene(ApplicationManager::SHOP_SCENE)); });
}

void ShopScreen::OnDisable() {
  if (Button* b = _closeButton.Get()) b->onClick.Unsubscribe(_closeSub);
}

}  // namespace sw
