// The consent scene: the first scene of a run; it goes on to "General" once consent is settled.
#include "content/scenes/scenes.h"
#include "services/gdpr_controller.h"

namespace sw {

void BuildConsentScene() { GameObject::Create("GDPRController")->AddComponent<GDPRController>(); }

}  // namespace sw
