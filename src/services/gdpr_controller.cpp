#include "services/gdpr_controller.h"

#include "core/application_manager.h"
#include "platform/core/scene_manager.h"

namespace sw {

void GDPRController::StartGame() {
  SceneManager::LoadSceneAsync(ApplicationManager::GENERAL_SCENE, LoadSceneMode::Single);
}

}  // namespace sw
