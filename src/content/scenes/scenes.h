#pragma once
#include <functional>
#include <vector>

namespace sw {

inline constexpr const char* CONSENT_SCENE = "Consent";

/// Registers every scene builder of the game with the scene manager of the current engine.
void RegisterGameScenes();

/// Builders, one per scene.
void BuildConsentScene();
/// The general scene is big: it is built in steps (SceneManager::Register's steps).
std::vector<std::function<void()>> GeneralSceneSteps();
void BuildGameScene();
void BuildRoomsScene();
void BuildShopScene();

}  // namespace sw
