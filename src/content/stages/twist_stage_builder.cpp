#include "content/stages/twist_stage_builder.h"

#include "coil/coil.h"
#include "coil/gameplay_stage_twist.h"
#include "coil/thread_controller.h"
#include "coil/thread_movement.h"
#include "coil/thread_object.h"
#include "coil/thread_raycaster.h"
#include "content/coil/coil_content.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"

namespace sw {

namespace {
constexpr float GUIDE_HEIGHT = 1.3f;
}  // namespace

TwistStageParts BuildTwistStage(Coil& coil, Camera& camera) {
  GameObject* source = GameObject::Create("ThreadSource");
  const float halfSpan = 0.5f * CoilContent::Layout().span();
  source->transform()->SetPosition({0, 5.2f, -1.2f});
  auto* line = source->AddComponent<LineRenderer>();
  line->sharedMaterial = CoilContent::ThreadLineMaterial();
  line->width = 0.028f;
  auto* thread = source->AddComponent<ThreadObject>();
  thread->_lineRenderer = line->SelfRef(line);
  thread->_maxOffsetSpeed = 6.0f;

  GameObject* guide = GameObject::Create("ThreadGuide");
  guide->transform()->SetPosition({0, GUIDE_HEIGHT, 0});
  auto* controller = guide->AddComponent<ThreadController>();
  auto* raycaster = guide->AddComponent<ThreadRaycaster>();
  raycaster->_coil = coil.SelfRef(&coil);
  CoilContent::TuneRaycaster(*raycaster);
  auto* movement = guide->AddComponent<ThreadMovement>();
  movement->_leftPosition = {-halfSpan, GUIDE_HEIGHT, 0};
  movement->_rightPosition = {halfSpan, GUIDE_HEIGHT, 0};
  movement->_leftThreadPosition = {-halfSpan * 0.6f, 5.2f, -1.2f};
  movement->_rightThreadPosition = {halfSpan * 0.6f, 5.2f, -1.2f};
  movement->_thread = thread->SelfRef(thread);
  movement->_gameCamera = camera.SelfRef(&camera);
  return {controller, movement};
}

void AttachTwistStage(Transform* stages, const TwistStageParts& parts) {
  GameObject* twistObj = GameObject::Create("StageTwist", stages);
  auto* twist = twistObj->AddComponent<GameplayStageTwist>();
  twist->_threadMovement = parts.movement->SelfRef(parts.movement);
}

}  // namespace sw
