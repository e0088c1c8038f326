#include "meta/gallery_screen.h"

#include "meta/scene_return.h"
#include "model/scene_names.h"

namespace sw {

void GalleryScreen::OnEnable() {
  if (Button* b = _backButton.Get())
    ListenWhileEnabled(b->onClick, [this] { StartTask(ReturnToGameScene(SceneNames::ROOMS)); });
}

}  // namespace sw
