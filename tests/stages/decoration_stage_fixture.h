#pragma once
// The coil scene with a catalogue of three kinds, the coil's target decorations, and the
// decoration stage over them.
#include "platform/core/time.h"
#include "stages/coil_scene_fixture.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"
#include "stages/gameplay_stage_decoration.h"

#include <string>

namespace sw::test {

class DecorationStageTest : public CoilSceneTest {
 protected:
  DecorationTargetsList* targets = nullptr;
  DecorationsController* catalogue = nullptr;
  GameplayStageDecoration* stage = nullptr;

  void SetUp() override {
    CoilSceneTest::SetUp();
    targets = coil->gameObject()->AddComponent<DecorationTargetsList>();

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
    CoilSceneTest::TearDown();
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
  /// Where a finger goes so that the decoration it holds sits at `world` (it rides above it).
  Vector2 FingerFor(const Vector3& world) const {
    const Vector3 offset = Decoration::FINGER_OFFSET();
    return ScreenOf(world) - Vector2(offset.x, offset.y);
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
};

}  // namespace sw::test
