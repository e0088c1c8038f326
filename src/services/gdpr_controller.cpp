#include "services/gdpr_controller.h"

#include "model/scene_names.h"
#include "platform/core/scene_manager.h"

namespace sw {

void GDPRController::StartGame() { SceneManager::LoadSceneAsync(SceneNames::GENERAL, LoadSceneMode::Single); }

}  // namespace sw
