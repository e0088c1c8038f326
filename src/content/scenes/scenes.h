#pragma once
#include <cstddef>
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
/// The game scene is built in steps: its looks drawn out of sight (WarmGameSceneLooks, in two
/// halves), then the scene itself (BuildGameScene).
std::vector<std::function<void()>> GameSceneSteps();
/// Draws the part-th of `parts` shares of the looks the game scene's first frames draw (materials
/// with their draw states, on meshes of their vertex layouts) once, into small targets thrown
/// away, so that the driver makes its programs for them now; nothing on the null device. Leaves
/// the device on the target it was on.
void WarmGameSceneLooks(std::size_t part, std::size_t parts);
void BuildGameScene();
void BuildRoomsScene();
void BuildShopScene();

}  // namespace sw
