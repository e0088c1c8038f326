/*
 * Builds the scene in one constructor: physics and screen size, then the camera, the coil with its
 * rings raised, and last a GameController that is handed references to both.
 */
#include "bench/support/wound_coil_scene.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "content/coil/coil_content.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"

namespace sw::bench {

// The engine member is constructed before this body runs, so it already exists when the first
// objects are created.
WoundCoilScene::WoundCoilScene() {
  Physics::Install(PhysicsWorld::CreateBullet());
  Screen::SetSize(1080, 1920);
  GameObject* camObj = GameObject::Create("GameCamera");
  camObj->transform()->SetPosition({0, 1.25f, 7.2f});
  camObj->transform()->SetEulerAngles({-9.0f, 0, 0});
  camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = 40.0f;

  GameObject* holder = GameObject::Create("CoilHolder");
  coil = CoilContent::BuildCoil(holder->transform(), LayerMask::NameToLayer("Coil"));
  coil->Initialize();
  for (DeformElement* ring : coil->AllElements()) ring->SetHeight(0.45f);
  auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
  // Disabled before it gets its references; here it only holds the coil and camera.
  gc->SetEnabled(false);
  gc->_coil = coil->SelfRef(coil);
  gc->_gameCamera = camera->SelfRef(camera);
}

}  // namespace sw::bench
