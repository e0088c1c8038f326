#pragma once
#include "content/stages/twist_stage_builder.h"
#include "platform/core/object.h"

namespace sw {

class Coil;
class GameplayStageRecolor;

namespace RecolorContent {
/// The brush of the game's own content: a wooden paintbrush whose bristles carry the paint.
/// Its tip is at the template's origin, the handle rises up and towards the camera.
Prefab DefaultBrush();
/// The controller templates, one per control type.
Prefab SwipeController();
Prefab DragController();
}  // namespace RecolorContent

/// The colour stage under `stages`: the brush's pivot in front of the coil, both controller
/// templates and the stage itself (Swipe, as the game ships). The swipe brush steers the twist
/// stage's thread raycaster, which reports the rings under it.
GameplayStageRecolor* AttachRecolorStage(Transform* stages, Coil& coil, const TwistStageParts& twist);

}  // namespace sw
