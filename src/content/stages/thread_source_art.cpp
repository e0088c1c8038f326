#include "content/stages/thread_source_art.h"

#include "content/primitives.h"
#include "content/stages/thread_tuning.h"
#include "model/game_events.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace sw {

namespace {

// Eyelet and rail, in world units. The eyelet hangs from a sleeve that slides on the rail; the
// source's position is the top of the eyelet's hole, so the thread drops through the hole.
constexpr float EYELET_RADIUS = 0.042f;
constexpr float EYELET_TUBE = 0.011f;
constexpr float RAIL_RADIUS = 0.026f;
constexpr float RAIL_ABOVE = 0.1f;      // from the source to the rail's axis
constexpr float RAIL_OVERHANG = 0.16f;  // past either end of the travel
constexpr float SLEEVE_RADIUS = 0.04f;
constexpr float SLEEVE_LENGTH = 0.09f;
constexpr float KNOB_RADIUS = 0.05f;

std::shared_ptr<Material> Lit(const Color& c) {
  auto m = std::make_shared<Material>("Standard");
  m->SetColor("_Color", c);
  return m;
}

GameObject* Part(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, const Vector3& local, const Vector3& euler) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  go->transform()->SetLocalEulerAngles(euler);
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  go->AddComponent<MeshRenderer>()->sharedMaterial = material;
  // Pure looks: the winding ray must meet only the coil.
  go->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  return go;
}

}  // namespace

void BuildThreadSourceArt(Transform& source, const ThreadSourceTuning& travel) {
  static auto eyeletMesh = TorusMesh(EYELET_RADIUS, EYELET_TUBE, 32, 10);
  static auto sleeveMesh = CylinderMesh(SLEEVE_RADIUS, SLEEVE_LENGTH, 24);
  static auto stemMesh = CylinderMesh(EYELET_TUBE * 0.9f, RAIL_ABOVE, 12);
  static auto knobMesh = SphereMesh(KNOB_RADIUS, 24, 12);
  static auto metal = Lit(Color::Hex(0xC9B8A8));
  static auto sleeve = Lit(Color::Hex(0xE8857E));
  static auto rail = Lit(Color::Hex(0x9C7F97));

  // The eyelet faces the camera, so its hole reads.
  Part("Eyelet", &source, eyeletMesh, metal, {0, -EYELET_RADIUS, 0}, {0, 0, 0});
  Part("EyeletStem", &source, stemMesh, metal, {0, 0.5f * RAIL_ABOVE, 0}, {90, 0, 0});
  Part("Sleeve", &source, sleeveMesh, sleeve, {0, RAIL_ABOVE, 0}, {0, 90, 0});

  // The rail stays put while the source slides along it.
  const Vector3 left = travel.left + Vector3(0, RAIL_ABOVE, 0), right = travel.right + Vector3(0, RAIL_ABOVE, 0);
  const float length = glm::length(right - left) + 2 * RAIL_OVERHANG;
  GameObject* railObj = GameObject::Create("GuideRail");
  railObj->transform()->SetPosition(0.5f * (left + right));
  static auto railMesh = CylinderMesh(RAIL_RADIUS, 1.0f, 24);
  GameObject* rod = Part("Rod", railObj->transform(), railMesh, rail, {0, 0, 0}, {0, 90, 0});
  rod->transform()->SetLocalScale({1, 1, length});
  for (float side : {-1.0f, 1.0f})
    Part("Knob", railObj->transform(), knobMesh, sleeve, {side * 0.5f * length, 0, 0}, {0, 0, 0});
  // The rail goes with the thread when the winding is over (the source hides itself then).
  rod->GetComponent<MeshRenderer>()->ListenUntilDestroyed(GameEvents::OnLevelFinished,
                                                          [railObj] { railObj->SetActive(false); });
}

}  // namespace sw
