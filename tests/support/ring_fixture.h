/*
 * Builds a row of ring objects and hands back their deform elements in order along the row. The
 * rings belong to the scene, under the given parent if there is one; the vector only points at
 * them.
 */
#pragma once
// Rings built in a test: along world X, with a radial mesh X axis, like the game's coil.
#include "coil/deform_element.h"
#include "content/coil/coil_content.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/render/mesh.h"

#include <string>
#include <vector>

namespace sw::test {

inline std::vector<DeformElement*> MakeTestRings(int count, float spacing, float radius, Transform* parent = nullptr,
                                                 float scale = 1.0f) {
  std::vector<DeformElement*> rings;
  auto mesh = CoilContent::RingMesh(radius, spacing, 24);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Ring_" + std::to_string(i), parent);
    // Centres lie spacing apart in the parent's space whatever the scale: a spacing of 0.5 gives x
    // = 0, 0.5, 1.
    go->transform()->SetLocalPosition({spacing * static_cast<float>(i), 0, 0});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    go->transform()->SetLocalScale({scale, scale, scale});
    auto* f = go->AddComponent<MeshFilter>();
    f->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>();
    go->AddComponent<MeshCollider>();
    auto* e = go->AddComponent<DeformElement>();
    e->_mishFilter = f->SelfRef(f);
    // Comes last, once the mesh filter is filled and assigned.
    e->ForceInitialize();
    rings.push_back(e);
  }
  return rings;
}

}  // namespace sw::test
