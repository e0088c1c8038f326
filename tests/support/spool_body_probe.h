#pragma once
// Telling spool bodies apart in a scene: bodies share their meshes, so the mesh of a body's right
// flange names the body it came from.
#include "content/skins/spool_bodies.h"
#include "platform/components/renderers.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sw::test {

/// The mesh of the right flange of a built body (its root transform); none if it has no flange.
inline std::shared_ptr<Mesh> FlangeOf(Transform* body) {
  for (int i = 0; i < body->childCount(); ++i)
    if (body->GetChild(i)->gameObject()->name() == "FlangeRight")
      return body->GetChild(i)->GetComponent<MeshFilter>()->sharedMesh;
  return nullptr;
}

/// The right flange's mesh of the catalogue's body `id`, from a body built for the look and
/// destroyed again.
inline std::shared_ptr<Mesh> FlangeOfBody(const std::string& id) {
  for (const SpoolBody& b : SpoolBodies::All())
    if (b.id == id) {
      GameObject* probe = Instantiate(b.prefab);
      auto mesh = FlangeOf(probe->transform());
      probe->SetActive(false);
      Destroy(probe);
      return mesh;
    }
  return nullptr;
}

}  // namespace sw::test
