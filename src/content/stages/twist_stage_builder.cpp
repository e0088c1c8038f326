/*
 * Puts together the objects that lay thread on the coil. BuildTwistStage makes two of them from
 * the loaded tuning: the source, which carries the visible line, and the guide, which carries the
 * raycaster, materials and movement. The materials and the movement both refer to the source's one
 * ThreadObject. AttachTwistStage comes second, because it needs the movement that the first call
 * returns. Tuning::Load must have succeeded before either runs.
 */
#include "content/stages/twist_stage_builder.h"

#include "coil/coil.h"
#include "coil/gameplay_stage_twist.h"
#include "coil/thread_controller.h"
#include "coil/thread_material_controller.h"
#include "coil/thread_movement.h"
#include "coil/thread_object.h"
#include "coil/thread_raycaster.h"
#include "content/coil/coil_content.h"
#include "content/stages/thread_source_art.h"
#include "content/stages/thread_tuning.h"
#include "content/tuning/tuning.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"

namespace sw {

TwistStageParts BuildTwistStage(Coil& coil, Camera& camera) {
  const ThreadTuning& tuning = Tuning::Get<ThreadTuning>();
  GameObject* source = GameObject::Create("ThreadSource");
  // The guide's ends mirror each other around X = 0: a span of 4 gives -2 and 2.
  const float halfSpan = 0.5f * CoilContent::Layout().span();
  source->transform()->SetPosition(0.5f * (tuning.source.left + tuning.source.right));
  auto* line = source->AddComponent<LineRenderer>();
  line->sharedMaterial = CoilContent::ThreadLineMaterial();
  line->width = tuning.line.width;
  auto* thread = source->AddComponent<ThreadObject>();
  thread->_lineRenderer = line->SelfRef(line);
  thread->_maxOffsetSpeed = tuning.line.maxOffsetSpeed;
  // The eyelet parts become children of the source and move with it; the rail gets no parent and
  // stands at the tuning's world positions.
  BuildThreadSourceArt(*source->transform(), tuning.source);

  const ThreadGuideTuning& g = tuning.guide;
  GameObject* guide = GameObject::Create("ThreadGuide");
  guide->transform()->SetPosition({0, g.height, g.depth});
  auto* controller = guide->AddComponent<ThreadController>();
  auto* raycaster = guide->AddComponent<ThreadRaycaster>();
  raycaster->_coil = coil.SelfRef(&coil);
  CoilContent::TuneRaycaster(*raycaster);
  // After the raycaster and before the movement: the rings are dressed before the thread is laid.
  auto* materials = guide->AddComponent<ThreadMaterialController>();
  materials->_thread = thread->SelfRef(thread);
  auto* movement = guide->AddComponent<ThreadMovement>();
  // The guide's X at either end is the end ring's, set when the stage starts.
  movement->_leftPosition = {-halfSpan, g.height, g.depth};
  movement->_rightPosition = {halfSpan, g.height, g.depth};
  movement->_leftThreadPosition = tuning.source.left;
  movement->_rightThreadPosition = tuning.source.right;
  movement->_factorChangeSpeed = g.factorChangeSpeed;
  movement->_thread = thread->SelfRef(thread);
  movement->_gameCamera = camera.SelfRef(&camera);
  return {controller, movement};
}

void AttachTwistStage(Transform* stages, const TwistStageParts& parts) {
  GameObject* twistObj = GameObject::Create("StageTwist", stages);
  auto* twist = twistObj->AddComponent<GameplayStageTwist>();
  // The movement is dereferenced unchecked, so parts must come from BuildTwistStage; a default
  // TwistStageParts holds null.
  twist->_threadMovement = parts.movement->SelfRef(parts.movement);
}

}  // namespace sw
