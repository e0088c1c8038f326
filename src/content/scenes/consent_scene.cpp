// The consent scene: the first scene of a run; it goes on to "General" once consent is settled.
#include "content/scenes/scenes.h"
#include "content/ui/consent_layout.h"
#include "content/ui/screens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/gdpr_controller.h"

namespace sw {

void BuildConsentScene() {
  GameObject* canvasObj = GameObject::CreateWith<RectTransform>("ConsentCanvas");
  canvasObj->AddComponent<Canvas>();
  Transform* canvas = canvasObj->transform();
  GameObject* waiting = BuildConsentWaiting(canvas);
  GDPRScreen* screen = BuildConsentScreen(canvas);
  // The same cover the general scene puts up over its loads, so the start reads as one.
  GameObject* cover = BuildTransitionCover(canvas);

  auto* controller = GameObject::Create("GDPRController")->AddComponent<GDPRController>();
  controller->_GDPRScreen = screen->SelfRef(screen);
  controller->_waitingView = waiting->ref();
  controller->_startupCover = cover->ref();
}

}  // namespace sw
