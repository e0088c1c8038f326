/*
 * Gives scoring tests a scene to measure: BuildCoil makes the coil, its rings and the progress
 * component, Target describes what the rings should reach, and Raise and Place then change the
 * scene. BuildCoil has to run before those two, because Raise indexes the rings it fills and Place
 * falls back on the root it sets.
 */
#pragma once
// A coil of test rings (start height 0.2) with its progress measure, and decorations that are
// known by their kind id alone.
#include "coil/coil.h"
#include "coil/coil_fixture.h"
#include "coil/idecoration.h"
#include "model/spool_target_info.h"
#include "scoring/coil_progress_controller.h"

#include <string>
#include <vector>

namespace sw::test {

class TestDecoration : public Component, public IDecoration {
 public:
  std::string _id;
  const std::string& Id() const override { return _id; }
};

class ProgressTest : public CoilTest {
 protected:
  static constexpr float START = 0.2f;
  GameObject* coilObj = nullptr;
  Coil* coil = nullptr;
  Transform* root = nullptr;
  std::vector<DeformElement*> rings;
  CoilProgressController* progress = nullptr;

  void BuildCoil(int ringCount) {
    coilObj = GameObject::Create("Coil", GameObject::Create("Holder")->transform());
    coil = coilObj->AddComponent<Coil>();
    GameObject* rootObj =
        GameObject::Create("Rings", GameObject::Create("RingsHolder", coilObj->transform())->transform());
    root = rootObj->transform();
    coil->_root = root->SelfRef(root);
    rings = MakeRings(ringCount, 0.05f, START, root);
    progress = coilObj->AddComponent<CoilProgressController>();
  }

  /// A record with the given rises above the start height and colours (white when not given).
  static SpoolTargetInfo Target(const std::vector<float>& rises, std::vector<Color> colors = {},
                                std::vector<DecorationInfo> decorations = {}) {
    SpoolTargetInfo t;
    t._id = "spool_test";
    for (std::size_t i = 0; i < rises.size(); ++i) {
      // Rises are relative but stored heights are absolute: a rise of 0.3 is recorded as 0.5, and
      // a rise of 0 as the height the rings start at.
      t._targetHeights.push_back(START + rises[i]);
      t._colors.emplace_back(i < colors.size() ? colors[i] : Color::White());
    }
    t._decorationInfos = std::move(decorations);
    return t;
  }

  TestDecoration* Place(const std::string& id, Vector3 local, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("Decoration_" + id, parent ? parent : root);
    go->transform()->SetLocalPosition(local);
    auto* d = go->AddComponent<TestDecoration>();
    d->_id = id;
    return d;
  }

  // Counts from the start height, not from the current one, so raising a ring twice by 0.1 leaves
  // it at 0.3.
  void Raise(std::size_t ring, float by) { rings[ring]->SetHeight(START + by); }
};

}  // namespace sw::test
