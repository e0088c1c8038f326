#pragma once
// Where the game scene's camera looks from: the level scene and the authoring tool that scans
// targets through the same view share it.
#include "platform/core/math.h"

namespace sw::GameCameraPose {

constexpr Vector3 POSITION{0, 1.25f, 7.2f};
/// Where narrow screens pull it back to.
constexpr Vector3 FAR_POSITION{0, 1.5f, 9.2f};
constexpr float PITCH = -9.0f;
constexpr float FIELD_OF_VIEW = 40.0f;

}  // namespace sw::GameCameraPose
