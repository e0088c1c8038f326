#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/tuning/tuning.h"

#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/deform_element.h"
#include "coil/thread_raycaster.h"
#include "platform/anim/animator.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"
#include "scoring/coil_progress_controller.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

constexpr float TAU = 6.28318530718f;
constexpr float RING_OVERLAP = 1.04f;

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

/// The visible thread along u (one twist per thread width) and across v: shaded round, with edges
/// that fade out, so a slanted thread stays smooth instead of stepping from pixel row to pixel row.
Image ThreadLineImage(int length, int across) {
  Image image(length, across);
  for (int y = 0; y < across; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(across);
    const float n = 2.0f * v - 1.0f;
    const float round = std::sqrt(std::max(0.0f, 1.0f - n * n));
    const float alpha = CoilContent::ThreadEdgeAlpha(v);
    for (int x = 0; x < length; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(length);
      const float twist = std::pow(0.5f + 0.5f * std::cos((u + 0.8f * v) * TAU), 0.6f);
      const float shade = 0.6f + 0.28f * round + 0.14f * twist;
      image.SetPixel(x, y, Color(shade, shade, shade, alpha));
    }
  }
  return image;
}

/// Pale wood with its grain along the core (v), wrapping seamlessly around it (u): an empty core
/// that reads as wood, unlike any thread with its fibres running around the coil.
Image WoodImage(int around, int along) {
  Image image(around, along);
  const Color light = Color::Hex(0xE9CDA4), dark = Color::Hex(0xB98A5E);
  for (int y = 0; y < along; ++y)
    for (int x = 0; x < around; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(around);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(along);
      // Whole numbers of waves around, so the grain meets itself at the seam.
      const float w =
          u * 14.0f + 0.35f * std::sin((u * 3.0f + v * 0.7f) * TAU) + 0.12f * std::sin((u * 9.0f - v) * TAU);
      const float line = std::pow(0.5f + 0.5f * std::cos(w * TAU), 10.0f);
      const float figure = 0.5f + 0.5f * std::sin((u * 5.0f + 0.2f * std::sin(v * TAU)) * TAU);
      const float grain = 0.04f * std::sin(u * 301.0f + v * 17.0f) * std::sin(v * 93.0f - u * 41.0f);
      Color c = Mathf::Lerp(light, dark, 0.55f * line + 0.18f * figure);
      c.r += grain;
      c.g += grain;
      c.b += grain;
      image.SetPixel(x, y, c);
    }
  return image;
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
    auto m = std::make_shared<Material>("Line");
    m->name = "Thread (line)";
    m->SetBlendMode(BlendMode::AlphaBlend);
    m->SetColor("_Color", Color::Hex(0x7FC3E3));
    m->SetTexture("_MainTex", SmoothTexture(ThreadLineImage(32, 16), WrapMode::Repeat));
    return m;
  }();
  return material;
}

std::shared_ptr<Material> BareCoreMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>("Standard");
    m->name = "Bare core (wood)";
    m->SetTexture("_MainTex", SmoothTexture(WoodImage(256, 64), WrapMode::Repeat));
    return m;
  }();
  return material;
}

float ThreadEdgeAlpha(float v) {
  const float n = 2.0f * v - 1.0f;
  const float edge = std::clamp((1.0f - std::fabs(n)) / 0.4f, 0.0f, 1.0f);
  return edge * edge * (3.0f - 2.0f * edge);
}

void BuildRings(Transform* root, int layer, const CoilLayout& L, bool colliders) {
  // A hair longer than the spacing: neighbours overlap instead of meeting edge to edge, where
  // rounding left pinholes that showed as dark specks on pale thread.
  std::shared_ptr<Mesh> ringMesh = RingMesh(L.coreRadius, L.spacing * RING_OVERLAP, L.segments);
  for (int i = 0; i < L.ringCount; ++i) {
    GameObject* ring = GameObject::Create("Ring_" + std::to_string(i), root);
    ring->SetLayer(layer);
    ring->transform()->SetLocalPosition({L.RingX(i), 0, 0});
    // Mesh Z along the coil's axis, so the mesh's X is radial.
    ring->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* filter = ring->AddComponent<MeshFilter>();
    filter->sharedMesh = ringMesh;
    ring->AddComponent<MeshRenderer>()->sharedMaterial = RingMaterial();
    if (colliders) ring->AddComponent<MeshCollider>();
    auto* element = ring->AddComponent<DeformElement>();
    element->_mishFilter = filter->SelfRef(filter);
    element->SetTargetHeight(L.defaultTargetHeight);
    element->ForceInitialize();
  }
}

Coil* BuildCoil(Transform* parent, int layer, const CoilLayout& L) {
  GameObject* coilObj = GameObject::Create("Coil", parent);
  auto* coil = coilObj->AddComponent<Coil>();
  auto* rotation = coilObj->AddComponent<CoilRotation>();
  TuneRotation(*rotation);
  // The coil turns all the time: its rings' colliders stay put in its space rather than being
  // re-posed by every turn.
  coilObj->transform()->SetMovingFrame(true);

  GameObject* rootParent = GameObject::Create("RingsHolder", coilObj->transform());
  GameObject* root = GameObject::Create("Rings", rootParent->transform());
  GameObject* spoolRoot = GameObject::Create("SpoolRoot", coilObj->transform());
  coil->_root = root->transform()->SelfRef(root->transform());
  coil->_spoolRoot = spoolRoot->transform()->SelfRef(spoolRoot->transform());

  BuildRings(root->transform(), layer, L);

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

  // After the rings, so a coil built outside a scene's build scope still finds them all.
  coilObj->AddComponent<CoilProgressController>();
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
