#pragma once
#include "platform/core/object.h"

namespace sw {

class Camera;
class Coil;
class GameplayStageDecoration;

namespace DecorationStageContent {
/// The little golden burst where the help sets a decoration down.
Prefab SnapEffect();
}  // namespace DecorationStageContent

/// The decoration stage under `stages`, over the player's coil seen through the game camera,
/// with the shipped help radius, group and reachable screen area.
GameplayStageDecoration* AttachDecorationStage(Transform* stages, Coil& coil, Camera& camera);

}  // namespace sw
