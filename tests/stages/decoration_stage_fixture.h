#pragma once
// A coil of test rings at the origin seen by a camera in front of it, the game controller that
// decorations and decal items ask for both, a catalogue of three kinds, the coil's target
// decorations, and the decoration stage over them.
#include "coil/coil.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"
#include "stages/gameplay_stage_decoration.h"
#include "support/engine_fixture.h"
#include "support/ring_fixture.h"

#include <string>
#include <vector>

namespace sw::test {

class DecorationStageTest : public EngineTest {
 protected:
  static constexpr int RING_COUNT = 20;
  static constexpr float SPACING = 0.05f;
  static constexpr float RING_RADIUS = 0.3f;

  Coil* coil = nullptr;
  Transform* root = nullptr;
  Camera* camera = nullptr;
  DecorationTargetsList* targets = nullptr;
  DecorationsController* catalogue = nullptr;
  GameplayStageDecoration* stage = nullptr;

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
    for (DeformElement* ring : MakeTestRings(RING_COUNT, SPACING, RING_RADIUS, root)) wound.push_back(ring);
    targets = coilObj->AddComponent<DecorationTargetsList>();

    auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);  // only its coil and camera are needed
    gc->_coil = coil->SelfRef(coil);
    gc->_gameCamera = camera->SelfRef(camera);

    catalogue = GameObject::Create("Decorations")->AddComponent<DecorationsController>();
    catalogue->_decorationInfos = {{"heart", Kind("heart"), nullptr, nullptr},
                                   {"star", Kind("star"), nullptr, nullptr},
                                   {"bow", Kind("bow"), nullptr, nullptr}};

    stage = GameObject::Create("StageDecoration")->AddComponent<GameplayStageDecoration>();
    stage->_coil = coil->SelfRef(coil);
    stage->_gameCamera = camera->SelfRef(camera);
    stage->_helpRadius = 0.3f;
    stage->_remoteGroupName = "easy";
    Step();
  }
  void TearDown() override {
    if (stage && stage->IsActive()) stage->OnStateExit();
    EngineTest::TearDown();
  }

  static Prefab Kind(const std::string& id) {
    return Prefab{id, [id](GameObject& go) { go.AddComponent<Decoration>()->_id = id; }};
  }
  static DecorationInfo Target(const std::string& id, float x, float y, float z = 0.3f) {
    return DecorationInfo{id, Position{x, y, z}};
  }
  /// World point of a position under the coil's root.
  Vector3 World(float x, float y, float z = 0) const { return root->TransformPoint({x, y, z}); }
  Vector3 Local(const Decoration& d) const { return root->InverseTransformPoint(d.transform()->position()); }
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  /// Where a finger goes so that the decoration it holds sits at `world` (it rides above it).
  Vector2 FingerFor(const Vector3& world) const {
    const Vector3 offset = Decoration::FINGER_OFFSET();
    return ScreenOf(world) - Vector2(offset.x, offset.y);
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

  /// A decoration of the kind taken from nowhere in particular, held at a world point, moved once
  /// (which is when the help looks) and, unless the help took it, let go there.
  Decoration* HoldAndMove(const std::string& id, const Vector3& at) {
    Decoration* d = catalogue->CreateDecorationById(id);
    d->OnTaken();
    d->transform()->SetPosition(at);
    d->OnDragged();
    return d;
  }
  Decoration* PlaceAt(const std::string& id, const Vector3& at) {
    Decoration* d = HoldAndMove(id, at);
    if (d->IsActive()) d->OnPlaced();
    return d;
  }

  std::vector<DeformElement*> wound;
};

}  // namespace sw::test
