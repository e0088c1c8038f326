/*
 * Makes Standard-shader materials and hangs meshes on new child objects. Lacquer sets colour,
 * specular and glossiness, and the metal and textured finishes start from it and add their own
 * settings. Each call returns a new material, so a caller that wants to share one must keep it.
 */
#include "content/skins/skin_parts.h"

#include "content/primitives.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"

namespace sw::SkinParts {

std::shared_ptr<Material> Lacquer(const Color& color, float specular, float glossiness) {
  auto m = std::make_shared<Material>("Standard");
  m->SetColor("_Color", color);
  m->SetFloat(Shader::SPECULAR_ID, specular);
  m->SetFloat(Shader::GLOSSINESS_ID, glossiness);
  return m;
}

std::shared_ptr<Material> Metal(const Color& color, float glossiness) {
  auto m = Lacquer(color, 1.2f, glossiness);
  m->SetFloat(Shader::METALLIC_ID, 1.0f);
  return m;
}

std::shared_ptr<Material> Surface(const SurfaceMaps& maps, const Color& tint, float specular, float glossiness,
                                  float metallic) {
  auto m = Lacquer(tint, specular, glossiness);
  m->SetFloat(Shader::METALLIC_ID, metallic);
  m->SetTexture("_MainTex", DetailTexture(maps.albedo));
  m->SetTexture("_BumpMap", DetailTexture(maps.normal));
  return m;
}

// The part refers to the caller's mesh and material without copying them, so a later change to
// that material shows on each part built with it.
GameObject* AddPart(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material, const Vector3& position, const Vector3& eulerAngles) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalEulerAngles(eulerAngles);
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  go->AddComponent<MeshRenderer>()->sharedMaterial = material;
  return go;
}

}  // namespace sw::SkinParts
