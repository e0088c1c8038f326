#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/tuning/tuning.h"

#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/deform_element.h"
#include "coil/spool_object.h"
#include "coil/thread_raycaster.h"
#include "platform/anim/animator.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

#include <cmath>

namespace sw {

namespace {

constexpr float TAU = 6.28318530718f;

/// Fibres running around the coil (along u), three turns across a ring, with a slight twist.
std::pair<Image, Image> ThreadTextures(int size, int turns, float brightness) {
  Image albedo(size, size), normal(size, size);
  auto height = [&](float u, float v) {
    float phase = (v * static_cast<float>(turns) + u * 0.35f) * TAU;
    float ridge = 0.5f + 0.5f * std::cos(phase);
    return std::pow(ridge, 0.6f);
  };
  const float eps = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (static_cast<float>(x) + 0.5f) * eps, v = (static_cast<float>(y) + 0.5f) * eps;
      float h = height(u, v);
      // Fine fibre noise keeps the thread from looking like plastic.
      float grain = 0.04f * std::sin(u * 173.0f + v * 59.0f) * std::sin(v * 211.0f - u * 37.0f);
      float shade = brightness * (0.74f + 0.26f * h) + grain;
      albedo.SetPixel(x, y, Color(shade, shade, shade, 1));
      float du = (height(u + eps, v) - height(u - eps, v)) * 0.5f;
      float dv = (height(u, v + eps) - height(u, v - eps)) * 0.5f;
      Vector3 n = glm::normalize(Vector3(-du * 2.5f, -dv * 2.5f, 1.0f));
      normal.SetPixel(x, y, Color(0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.5f + 0.5f * n.z, 1));
    }
  return {std::move(albedo), std::move(normal)};
}

std::shared_ptr<Material> Plain(const Color& c) {
  auto m = std::make_shared<Material>("Standard");
  m->SetColor("_Color", c);
  return m;
}

}  // namespace

namespace CoilContent {

const CoilLayout& Layout() { return Tuning::Get<CoilTuning>().layout; }

std::shared_ptr<Mesh> RingMesh(float radius, float length, int segments) {
  auto m = CylinderMesh(radius, length, segments, 6.0f, 1.0f);
  m->name = "Ring";
  return m;
}

std::shared_ptr<Material> RingMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto [albedo, normal] = ThreadTextures(64, 3, 1.0f);
    auto m = std::make_shared<Material>("Standard");
    m->name = "Thread (ring)";
    m->SetColor("_Color", Color::Hex(0x9AD3EC));
    m->SetTexture("_MainTex", SmoothTexture(std::move(albedo), WrapMode::Repeat));
    m->SetTexture("_BumpMap", SmoothTexture(std::move(normal), WrapMode::Repeat));
    return m;
  }();
  return material;
}

std::shared_ptr<Material> ThreadLineMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto [albedo, normal] = ThreadTextures(32, 1, 1.0f);
    (void)normal;
    auto m = std::make_shared<Material>("Line");
    m->name = "Thread (line)";
    m->SetColor("_Color", Color::Hex(0x7FC3E3));
    m->SetTexture("_MainTex", SmoothTexture(std::move(albedo), WrapMode::Repeat));
    return m;
  }();
  return material;
}

Prefab DefaultSpoolBody() {
  return Prefab{"DefaultSpool", [](GameObject& root) {
                  const CoilLayout& L = Layout();
                  auto* spool = root.AddComponent<SpoolObject>();
                  static std::shared_ptr<Mesh> flangeMesh = CylinderMesh(0.62f, 0.07f, 64, 1, 1);
                  static std::shared_ptr<Mesh> coreMesh = CylinderMesh(L.coreRadius - 0.01f, L.span(), 32, 1, 1);
                  static auto flangeMat = Plain(Color::Hex(0xF7A6A0));
                  static auto rimMat = Plain(Color::Hex(0xE8857E));
                  static auto coreMat = Plain(Color::Hex(0xE9C9A3));
                  static std::shared_ptr<Mesh> rimMesh = CylinderMesh(0.64f, 0.05f, 64, 1, 1);
                  const float halfSpan = 0.5f * L.span();
                  auto addPart = [&](const char* name, const std::shared_ptr<Mesh>& mesh,
                                     const std::shared_ptr<Material>& mat, float x) {
                    GameObject* go = GameObject::Create(name, root.transform());
                    go->transform()->SetLocalPosition({x, 0, 0});
                    go->transform()->SetLocalEulerAngles({0, 90, 0});
                    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
                    go->AddComponent<MeshRenderer>()->sharedMaterial = mat;
                    return go;
                  };
                  addPart("Core", coreMesh, coreMat, 0);
                  GameObject* left = addPart("FlangeLeft", flangeMesh, flangeMat, -halfSpan - 0.035f);
                  GameObject* right = addPart("FlangeRight", flangeMesh, flangeMat, halfSpan + 0.035f);
                  addPart("RimLeft", rimMesh, rimMat, -halfSpan - 0.075f);
                  addPart("RimRight", rimMesh, rimMat, halfSpan + 0.075f);
                  GameObject* min = GameObject::Create("Min", root.transform());
                  min->transform()->SetLocalPosition({-halfSpan - 0.1f, 0, 0});
                  GameObject* max = GameObject::Create("Max", root.transform());
                  max->transform()->SetLocalPosition({halfSpan + 0.1f, 0, 0});
                  GameObject* rack = GameObject::Create("Rack", root.transform());
                  rack->transform()->SetLocalPosition({0, -0.7f, 0});
                  spool->_minTransform = min->transform()->SelfRef(min->transform());
                  spool->_maxTransform = max->transform()->SelfRef(max->transform());
                  spool->_rackTransform = rack->transform()->SelfRef(rack->transform());
                  (void)left;
                  (void)right;
                }};
}

Coil* BuildCoil(Transform* parent, int layer, const CoilLayout& L) {
  GameObject* coilObj = GameObject::Create("Coil", parent);
  auto* coil = coilObj->AddComponent<Coil>();
  auto* rotation = coilObj->AddComponent<CoilRotation>();
  TuneRotation(*rotation);

  GameObject* rootParent = GameObject::Create("RingsHolder", coilObj->transform());
  GameObject* root = GameObject::Create("Rings", rootParent->transform());
  GameObject* spoolRoot = GameObject::Create("SpoolRoot", coilObj->transform());
  coil->_root = root->transform()->SelfRef(root->transform());
  coil->_spoolRoot = spoolRoot->transform()->SelfRef(spoolRoot->transform());

  std::shared_ptr<Mesh> ringMesh = RingMesh(L.coreRadius, L.spacing, L.segments);
  for (int i = 0; i < L.ringCount; ++i) {
    GameObject* ring = GameObject::Create("Ring_" + std::to_string(i), root->transform());
    ring->SetLayer(layer);
    ring->transform()->SetLocalPosition({L.RingX(i), 0, 0});
    // Mesh Z along the coil's axis, so the mesh's X is radial.
    ring->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* filter = ring->AddComponent<MeshFilter>();
    filter->sharedMesh = ringMesh;
    ring->AddComponent<MeshRenderer>()->sharedMaterial = RingMaterial();
    ring->AddComponent<MeshCollider>();
    auto* element = ring->AddComponent<DeformElement>();
    element->_mishFilter = filter->SelfRef(filter);
    element->SetTargetHeight(L.defaultTargetHeight);
    element->ForceInitialize();
  }

  // Finishing: the coil stands upright and the spool body slips away, leaving the wound thread.
  auto* animator = coilObj->AddComponent<Animator>();
  coil->_animator = animator->SelfRef(animator);
  Ref<Transform> holder = parent->SelfRef(parent);
  animator->AddState({"Idle", 1.0f, true, nullptr, "", {}});
  animator->AddState({"Finish",
                      Tuning::Get<CoilTuning>().finishDuration,
                      false,
                      [holder](Animator& a, float t) {
                        float e = t * t * (3 - 2 * t);
                        if (Transform* h = holder.Get()) h->SetLocalEulerAngles({0, 0, -90.0f * e});
                        if (Transform* spool = a.Bound("Spool")) {
                          float s = 1.0f - e;
                          spool->SetLocalScale({1, s, s});
                          if (t >= 1.0f) spool->gameObject()->SetActive(false);
                        }
                      },
                      "",
                      {}});
  animator->AddTransition("Finish", "", "Finish");
  animator->SetDefaultState("Idle");
  return coil;
}

void TuneRotation(CoilRotation& r) {
  const RotationTuning& t = Tuning::Get<CoilTuning>().rotation;
  r._maxRotationSpeed = t.maxRotationSpeed;
  r._increaseSpeedCurve = t.increaseCurve;
  r._increaseDuration = t.increaseDuration;
  r._decreaseSpeedCurve = t.decreaseCurve;
  r._decreaseDuration = t.decreaseDuration;
}

void TuneRaycaster(ThreadRaycaster& r) {
  const WindingTuning& t = Tuning::Get<CoilTuning>().winding;
  r._sizeIncrementation = t.sizeIncrementation;
  r._activeRadius = t.activeRadius;
  r._brushRadius = t.brushRadius;
  r._maxHeight = t.maxHeight;
  r._maxHeightCurve = t.maxHeightCurve;
  r._deltaTargetHeightMinCoeff = t.deltaTargetHeightMinCoeff;
  r._deltaTargetHeightBorder = t.deltaTargetHeightBorder;
  r._targetHeightCurve = t.targetHeightCurve;
  r._targetHeightOverCurve = t.targetHeightOverCurve;
}

}  // namespace CoilContent
}  // namespace sw
