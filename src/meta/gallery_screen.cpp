/*
 * Judges each drag event by its own horizontal delta, without summing the gesture: 31 pixels raise
 * OnSwiped, 30 do not. The back button starts the scene change.
 */
#include "meta/gallery_screen.h"

#include "meta/scene_return.h"
#include "model/scene_names.h"

namespace sw {

void GalleryScreen::OnEnable() {
  if (Button* b = _backButton.Get())
    ListenWhileEnabled(b->onClick, [this] { StartTask(ReturnToGameScene(SceneNames::ROOMS)); });
}

void GalleryScreen::OnDrag(PointerEventData& eventData) {
  if (eventData.delta.x > _valueToSwipe)
    OnSwiped.Raise(true);
  else if (eventData.delta.x < -_valueToSwipe)
    OnSwiped.Raise(false);
}

}  // namespace sw
