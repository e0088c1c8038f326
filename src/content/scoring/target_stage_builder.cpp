#include "content/scoring/target_stage_builder.h"

#include "coil/coil.h"
#include "coil/idecoration.h"
#include "content/coil/coil_content.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/physics/layer_mask.h"
#include "scoring/coil_progress_controller.h"
#include "scoring/target_coil_creater.h"
#include "stages/decorations_controller.h"

#include <cmath>

namespace sw {

namespace {

/// Well away from the play area, so neither the game camera nor the thread's rays meet it.
constexpr Vector3 TARGET_COIL_POSITION{60, 0, 0};
/// Above and in front of the coil, far enough that the finished picture's move (down and back)
/// only widens the view by half, and at the height that the move brings the standing spool
/// (whose rings the finished pose shifts 2.06 down) to the picture's middle: 5 × 3.43 / 11 + 0.5.
constexpr Vector3 TARGET_CAMERA_OFFSET{0, 3.43f, 11.0f};
constexpr Color PICTURE_BACKGROUND = Color::Hex(0xFFF6EE);

void SetLayerRecursively(GameObject* go, int layer) {
  go->SetLayer(layer);
  for (Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace

TargetCoilCreater* BuildTargetStage() {
  const int layer = LayerMask::NameToLayer("TargetCoil");
  GameObject* holder = GameObject::Create("TargetCoilHolder");
  holder->transform()->SetPosition(TARGET_COIL_POSITION);
  Coil* coil = CoilContent::BuildCoil(holder->transform(), layer);
  coil->gameObject()->SetName("TargetCoil");
  // The target wears the player's spool body, and only its own camera sees it.
  coil->CreateSpool();
  SetLayerRecursively(holder, layer);

  GameObject* camObj = GameObject::Create("TargetCamera");
  camObj->transform()->SetPosition(TARGET_COIL_POSITION + TARGET_CAMERA_OFFSET);
  const float pitch = -std::atan2(TARGET_CAMERA_OFFSET.y, TARGET_CAMERA_OFFSET.z) * Mathf::Rad2Deg;
  camObj->transform()->SetEulerAngles({pitch, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = 40.0f;
  camera->cullingMask = LayerMask(1u << layer);
  camera->backgroundColor = PICTURE_BACKGROUND;
  camObj->SetActive(false);

  GameObject* createrObj = GameObject::Create("TargetCoilCreater");
  auto* creater = createrObj->AddComponent<TargetCoilCreater>();
  creater->_targetCamera = camera->SelfRef(camera);
  // Two thirds of the screen's pixels still give the HUD's card a picture sharper than it shows,
  // and a target of under half the pixels costs a software rasteriser under half as much to make
  // and clear.
  creater->_screenSizeDownSampler = 1.5f;
  creater->_targetCoil = coil->SelfRef(coil);
  return creater;
}

void WireScoring(GameController& gc, Coil& coil, TargetCoilCreater& creater) {
  // Both coils make and know their decorations through the general scene's catalogue.
  if (DecorationsController* catalogue = DecorationsController::Instance()) {
    Ref<IDecorationCatalog> ref(catalogue->SelfRef(catalogue));
    coil._decorationCatalog = ref;
    if (Coil* target = creater._targetCoil.Get()) target->_decorationCatalog = ref;
  }
  if (auto* progress = coil.GetComponent<CoilProgressController>())
    gc._levelProgress = Ref<ILevelProgress>(progress->SelfRef(progress));
  gc._targetCoilCreater = Ref<ITargetCreator>(creater.SelfRef(&creater));
  gc._resultSinks = {Ref<ILevelResultSink>(coil.SelfRef(&coil))};
}

}  // namespace sw
