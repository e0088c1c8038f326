#include "content/levels/level_templates.h"

#include "content/coil/coil_content.h"
#include "content/ui/ui_kit.h"
#include "core/ingame_key.h"
#include "core/level.h"
#include "core/level_form.h"
#include "platform/anim/animator.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

#include <cmath>

namespace sw {

namespace {

struct LevelDef {
  int index;
  const char* materialId;
  float keyX;       // where along the coil the key hangs
  float keyHeight;  // how far above the axis
};

// Key heights sit a little above the placeholder target, so the player has to wind a bump to reach it.
constexpr LevelDef LEVELS[] = {
    {0, "thread_cream", 0.35f, 0.62f}, {1, "thread_cream", -0.45f, 0.60f}, {2, "thread_cream", 0.0f, 0.64f},
    {3, "thread_cream", 0.6f, 0.58f},  {4, "thread_cream", -0.2f, 0.66f},
};

std::shared_ptr<Mesh> Quad(float size) {
  auto m = std::make_shared<Mesh>();
  float h = size * 0.5f;
  m->SetVertices(std::vector<Vector3>{{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
  m->SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Material> KeyMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>("Unlit");
    mat->SetBlendMode(BlendMode::AlphaBlend);
    mat->SetCullMode(CullMode::Off);
    auto sprite = UiKit::ColorIconSprite(IconId::Key);
    mat->SetTexture("_MainTex", sprite->texture);
    mat->SetColor("_Color", Color::White());
    return mat;
  }();
  return m;
}

void BuildKey(GameObject& levelRoot, const LevelDef& def) {
  GameObject* keyObj = GameObject::Create("ChestKey", levelRoot.transform());
  keyObj->transform()->SetLocalPosition({def.keyX, def.keyHeight, 0.0f});
  auto* key = keyObj->AddComponent<IngameKey>();
  key->_overlapRadius = 0.05f;
  key->_heightTriggerOffset = 0.12f;
  key->_layerMask = LayerMask::GetMask({"Coil"});

  // The picture hangs above the trigger point, so the rising thread touches its bottom.
  GameObject* visual = GameObject::Create("KeyVisual", keyObj->transform());
  visual->transform()->SetLocalPosition({0, 0.12f, 0.3f});
  static std::shared_ptr<Mesh> quad = Quad(0.32f);
  visual->AddComponent<MeshFilter>()->sharedMesh = quad;
  visual->AddComponent<MeshRenderer>()->sharedMaterial = KeyMaterial();

  auto* anim = keyObj->AddComponent<Animator>();
  key->_animator = anim->SelfRef(anim);
  Ref<Transform> v = visual->transform()->SelfRef(visual->transform());
  anim->AddState({"Hover", 2.0f, true,
                  [v](Animator&, float t) {
                    if (Transform* tr = v.Get()) {
                      tr->SetLocalPosition({0, 0.12f + 0.025f * std::sin(t * 6.2831853f), 0.3f});
                      tr->SetLocalEulerAngles({0, 0, 8.0f * std::sin(t * 6.2831853f)});
                    }
                  },
                  "",
                  {}});
  anim->AddState({"Pickup", 0.6f, false,
                  [v](Animator&, float t) {
                    if (Transform* tr = v.Get()) {
                      float e = 1 - (1 - t) * (1 - t);
                      tr->SetLocalPosition({0, 0.12f + 1.6f * e, 0.3f + 0.6f * e});
                      float s = 1.0f + 0.6f * std::sin(t * 3.14159f) - t;
                      tr->SetLocalScale({s, s, s});
                      tr->SetLocalEulerAngles({0, 0, 360.0f * e});
                      if (t >= 1.0f) tr->gameObject()->SetActive(false);
                    }
                  },
                  "",
                  {}});
  anim->AddTransition("Pickup", "", "Pickup");
  anim->SetDefaultState("Hover");
}

Prefab MakeLevel(const LevelDef& def) {
  return Prefab{"Level_" + std::to_string(def.index), [def](GameObject& root) {
                  auto* level = root.AddComponent<Level>();
                  level->_index = def.index;
                  level->_spoolMaterialId = def.materialId;
                  GameObject* form = GameObject::Create("LevelForm", root.transform());
                  auto* f = form->AddComponent<LevelForm>();
                  level->_levelForm = f->SelfRef(f);
                  BuildKey(root, def);
                }};
}

}  // namespace

std::vector<Prefab> LevelTemplates() {
  std::vector<Prefab> out;
  for (const LevelDef& def : LEVELS) out.push_back(MakeLevel(def));
  return out;
}

}  // namespace sw
