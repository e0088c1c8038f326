#include "meta/gallery_screen.h"

#include "core/application_manager.h"
#include "meta/scene_return.h"

namespace sw {

void GalleryScreen::OnEnable() {
  if (Button* b = _backButton.Get())
    _backSub = b->onClick.Subscribe([this] { StartTask(ReturnToGameScene(ApplicationManager::ROOMS_SCENE)); });
}

void GalleryScreen::OnDisable() {
  if (Button* b = _backButton.Get()) b->onClick.Unsubscribe(_backSub);
}

}  // namespace sw
