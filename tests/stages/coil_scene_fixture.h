#pragma once
// A coil of test rings centred on the origin, a camera in front of it, and the game controller that
// the stages' pieces ask for both: the scene the colour and the decoration stage are tried on.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "support/engine_fixture.h"
#include "support/ring_fixture.h"

#include <vector>

namespace sw::test {

class CoilSceneTest : public EngineTest {
 protected:
  static constexpr int RING_COUNT = 20;
  static constexpr float SPACING = 0.05f;
  static constexpr float RING_RADIUS = 0.3f;

  Coil* coil = nullptr;
  /// The coil's ring root: ring i at x = (i - 9.5) * spacing in the world.
  Transform* root = nullptr;
  Camera* camera = nullptr;
  std::vector<DeformElement*> rings;

  /// Builds the scene without running a frame, so that a fixture adds its own pieces first.
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition({0, 0, 6});
    camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 40;

    GameObject* coilObj = GameObject::Create("Coil");
    coil = coilObj->AddComponent<Coil>();
    GameObject* rootObj = GameObject::Create("Rings", coilObj->transform());
    rootObj->transform()->SetLocalPosition({-SPACING * (RING_COUNT - 1) * 0.5f, 0, 0});
    root = rootObj->transform();
    coil->_root = root->SelfRef(root);
    rings = MakeTestRings(RING_COUNT, SPACING, RING_RADIUS, root);

    auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);  // only its coil and camera are needed
    gc->_coil = coil->SelfRef(coil);
    gc->_gameCamera = camera->SelfRef(camera);
  }

  static void Touch(Vector2 p, bool down) {
    PointerEventData e;
    e.position = p;
    GameScreenEvents::OnTouchActivityChanged.Raise(e, down);
  }
  static void Drag(Vector2 p) {
    PointerEventData e;
    e.position = p;
    GameScreenEvents::OnDragged.Raise(e);
  }
  /// Screen point of a world point.
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

}  // namespace sw::test
