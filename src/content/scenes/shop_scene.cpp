// "ShopScene": the preview of the selected looks. A fully wound coil on the selected spool body,
// in the selected thread skin, with the selected brush beside it, on a turntable that swings
// slowly; framed in the top part of a portrait screen, above the shop's sheet.
#include "coil/deform_element.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/scenes/scenes.h"
#include "content/scenes/shop_tuning.h"
#include "content/tuning/tuning.h"
#include "meta/shop_scene_controller.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

#include <cmath>

namespace sw {

namespace {

/// The preview coil: the game coil's rings, without its winding machinery.
ShopCoil* BuildShopCoil(Transform* parent, float height) {
  const CoilLayout& L = CoilContent::Layout();
  GameObject* coilObj = GameObject::Create("ShopCoil", parent);
  auto* coil = coilObj->AddComponent<ShopCoil>();
  // The same height goes to the coil here and to each ring's element below; keep the two equal, or
  // the coil's own value no longer matches its rings.
  coil->_height = height;
  GameObject* rings = GameObject::Create("Rings", coilObj->transform());
  coil->_root = rings->transform()->SelfRef(rings->transform());
  // One mesh serves all the rings. It is 2% wider than the ring spacing, so neighbours overlap a
  // little and no gap shows between them: a spacing of 0.1 gives rings 0.102 wide.
  std::shared_ptr<Mesh> ringMesh = CoilContent::RingMesh(L.coreRadius, L.spacing * 1.02f, L.segments);
  for (int i = 0; i < L.ringCount; ++i) {
    GameObject* ring = GameObject::Create("Ring_" + std::to_string(i), rings->transform());
    ring->transform()->SetLocalPosition({L.RingX(i), 0, 0});
    // A quarter turn about Y lays the ring's Z axis along X, the line on which RingX spreads the
    // rings.
    ring->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* filter = ring->AddComponent<MeshFilter>();
    filter->sharedMesh = ringMesh;
    ring->AddComponent<MeshRenderer>()->sharedMaterial = CoilContent::RingMaterial();
    auto* element = ring->AddComponent<DeformElement>();
    element->_mishFilter = filter->SelfRef(filter);
    element->SetTargetHeight(height);
  }
  return coil;
}

}  // namespace

// Coil, brush and floor shadow all hang under the turntable, so its swing carries them together,
// while the camera and the light stay outside it and hold still.
void BuildShopScene() {
  const ShopPreviewTuning& t = Tuning::Get<ShopPreviewTuning>();
  GameObject* camObj = GameObject::Create("ShopCamera");
  camObj->transform()->SetPosition(t.cameraPosition);
  camObj->transform()->SetEulerAngles({t.cameraPitch, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = t.fieldOfView;
  camera->backgroundColor = Color::Hex(0xFFE8D8);

  GameObject* lightObj = GameObject::Create("Sun");
  lightObj->transform()->SetEulerAngles({-40, -30, 0});
  auto* light = lightObj->AddComponent<Light>();
  light->color = Color::Hex(0xFFF4E8);
  light->intensity = 0.85f;
  // Ambient is a static value, not a property of this light, so it outlives the scene; the game
  // and rooms scenes set their own for the same reason.
  Light::ambient = Color(0.54f, 0.52f, 0.58f, 1);

  GameObject* stand = GameObject::Create("Turntable");
  stand->transform()->SetPosition(t.standPosition);
  stand->transform()->SetEulerAngles(t.standEuler);
  auto* turn = stand->AddComponent<ShopPreviewTurn>();
  turn->_amplitude = t.turnAmplitude;
  // ShopPreviewTuning::Check refuses a period of 0 or less, but puts no limit on the amplitude.
  turn->_period = t.turnPeriod;
  // A soft round shadow under the turntable.
  BuildFloorShadow("PreviewShadow", stand->transform(), 3.6f, 1.6f, 0.3f)
      ->transform()
      ->SetLocalPosition({0, -0.78f, 0.1f});

  ShopCoil* coil = BuildShopCoil(stand->transform(), t.ringHeight);
  // Under the coil rather than the turntable, so the spool body keeps the coil's origin and turns
  // with it. Both roots start empty and are handed to the controller below.
  GameObject* spoolRoot = GameObject::Create("SpoolRoot", coil->transform());
  GameObject* brushRoot = GameObject::Create("BrushRoot", stand->transform());
  // Position, angles and scale are relative to the turntable, so moving the stand in the tuning
  // file takes the brush along.
  brushRoot->transform()->SetLocalPosition(t.brushPosition);
  brushRoot->transform()->SetLocalEulerAngles(t.brushEuler);
  brushRoot->transform()->SetLocalScale(Vector3(t.brushScale));

  // Made last, because its references need the coil and both roots to exist.
  GameObject* controllerObj = GameObject::Create("ShopSceneController");
  auto* controller = controllerObj->AddComponent<ShopSceneController>();
  controller->_shopCoil = coil->SelfRef(coil);
  controller->_spoolTransform = spoolRoot->transform()->SelfRef(spoolRoot->transform());
  controller->_brushParentTransform = brushRoot->transform()->SelfRef(brushRoot->transform());
}

}  // namespace sw
