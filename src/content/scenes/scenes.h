#pragma once

namespace sw {

inline constexpr const char* CONSENT_SCENE = "Consent";

/// Registers every scene builder of the game with the scene manager of the current engine.
void RegisterGameScenes();

/// Builders, one per scene.
void BuildConsentScene();
void BuildGeneralScene();
void BuildGameScene();
void BuildRoomsScene();
void BuildShopScene();

}  // namespace sw
