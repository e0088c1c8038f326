/*
 * Ties the five scene names to their builders: the general and game scenes as lists of steps that
 * can be spread over frames, the other three as one function each.
 */
#include "content/scenes/scenes.h"

#include "core/application_manager.h"
#include "platform/core/scene_manager.h"

namespace sw {

void RegisterGameScenes() {
  SceneManager::Register(CONSENT_SCENE, BuildConsentScene);
  SceneManager::Register(ApplicationManager::GENERAL_SCENE, SceneManager::StepsBuilder(GeneralSceneSteps));
  SceneManager::Register(ApplicationManager::GAME_SCENE, SceneManager::StepsBuilder(GameSceneSteps));
  SceneManager::Register(ApplicationManager::ROOMS_SCENE, BuildRoomsScene);
  SceneManager::Register(ApplicationManager::SHOP_SCENE, BuildShopScene);
}

}  // namespace sw
