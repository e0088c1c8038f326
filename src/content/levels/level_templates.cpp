/*
 * Builds one prefab for each entry of the packaged level catalogue. LevelTemplates turns an entry
 * into a LevelDef and MakeLevel captures that in the prefab's build function, which gives a root
 * its Level, its LevelForm and, through BuildKey, the chest key. Copies of a level share the
 * settings held by the LevelDef, and the keys of all levels share one mesh and one material. The
 * key's animator moves its picture and sets off the sparkles on pickup.
 */
#include "content/levels/level_templates.h"
#include "content/primitives.h"

#include "content/coil/coil_content.h"
#include "content/levels/level_catalogue.h"
#include "content/levels/levels_tuning.h"
#include "content/tuning/tuning.h"
#include "content/ui/ui_kit.h"
#include "core/ingame_key.h"
#include "core/level.h"
#include "core/level_form.h"
#include "core/utils/frame.h"
#include "platform/anim/animator.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

#include <cmath>

namespace sw {

namespace {

/// What a template is built from: the catalogue entry and the settings assets its copies share.
struct LevelDef {
  LevelTemplateInfo info;
  std::shared_ptr<const LevelProgressSettings> progress;
  std::shared_ptr<const ResultStarsSettings> stars;
};

// Made on first use and then shared, so a change to it shows on every key.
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

/// A short golden pop where the key was taken; it removes itself when spent.
void SpawnSparkles(const Vector3& at) {
  GameObject* fx = nullptr;
  {
    BuildScope build;
    // Created without a parent, so the pop does not depend on the key's picture, which is soon
    // hidden.
    fx = GameObject::Create("KeySparkles");
    fx->transform()->SetPosition(at);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sharedMaterial = SoftDotParticleMaterial();
    ps->startColor = Color::Hex(0xFFB81C);
    ps->burstCount = 28;
    ps->startLifetime = 0.7f;
    ps->startSpeedMin = 0.8f;
    ps->startSpeedMax = 2.2f;
    ps->startSizeMin = 0.06f;
    ps->startSizeMax = 0.14f;
    ps->gravity = {0, -2.5f, 0};
    // Longer than the particles' lifetime of 0.7; raise the two together or the last particles are
    // cut off.
    fx->AddComponent<ParticleSystemAutodestroyer>()->_timer = 1.0f;
  }
}

// The key object stays where the catalogue puts it and carries the trigger; the animation moves
// only its child, the picture.
void BuildKey(GameObject& levelRoot, const LevelDef& def) {
  GameObject* keyObj = GameObject::Create("ChestKey", levelRoot.transform());
  keyObj->transform()->SetLocalPosition({def.info._keyX, def.info._keyHeight, 0.0f});
  auto* key = keyObj->AddComponent<IngameKey>();
  const KeyTuning& tuning = Tuning::Get<LevelsTuning>().key;
  key->_overlapRadius = tuning.overlapRadius;
  key->_heightTriggerOffset = tuning.heightTriggerOffset;
  key->_layerMask = LayerMask::GetMask({"Coil"});

  // The picture hangs above the trigger point, so the rising thread touches its bottom.
  GameObject* visual = GameObject::Create("KeyVisual", keyObj->transform());
  visual->transform()->SetLocalPosition({0, 0.12f, 0.3f});
  static std::shared_ptr<Mesh> quad = QuadMesh(0.32f, 0.32f);
  visual->AddComponent<MeshFilter>()->sharedMesh = quad;
  visual->AddComponent<MeshRenderer>()->sharedMaterial = KeyMaterial();

  auto* anim = keyObj->AddComponent<Animator>();
  key->_animator = anim->SelfRef(anim);
  // The states and the listener hold a Ref, so they do nothing once the picture is gone.
  Ref<Transform> v = visual->transform()->SelfRef(visual->transform());
  // Both sines complete one turn as t goes from 0 to 1, so the loop closes without a jump. The
  // resting offsets 0.12 and 0.3 recur in both states and must match the position set above.
  anim->AddState({"Hover",
                  2.0f,
                  true,
                  [v](Animator&, float t) {
                    if (Transform* tr = v.Get()) {
                      tr->SetLocalPosition({0, 0.12f + 0.025f * std::sin(t * 6.2831853f), 0.3f});
                      tr->SetLocalEulerAngles({0, 0, 8.0f * std::sin(t * 6.2831853f)});
                    }
                  },
                  "",
                  {}});
  // Burst is placed at time 0, so the sparkles appear where the key hung, not where it flies to.
  anim->AddState({"Pickup",
                  0.6f,
                  false,
                  [v](Animator&, float t) {
                    if (Transform* tr = v.Get()) {
                      // Eases out: at t = 0.5, e is already 0.75 and the picture has risen 1.2 of
                      // its 1.6.
                      float e = 1 - (1 - t) * (1 - t);
                      tr->SetLocalPosition({0, 0.12f + 1.6f * e, 0.3f + 0.6f * e});
                      // Swells before it shrinks: 1 at the start, 1.1 halfway and about 0 at the
                      // end, when the picture is switched off.
                      float s = 1.0f + 0.6f * std::sin(t * 3.14159f) - t;
                      tr->SetLocalScale({s, s, s});
                      tr->SetLocalEulerAngles({0, 0, 360.0f * e});
                      if (t >= 1.0f) tr->gameObject()->SetActive(false);
                    }
                  },
                  "",
                  {{0.0f, "Burst"}}});
  anim->AddTransition("Pickup", "", "Pickup");
  anim->SetDefaultState("Hover");
  anim->ListenUntilDestroyed(anim->OnAnimationEvent, [v](const std::string& e) {
    if (e == "Burst")
      if (Transform* tr = v.Get()) SpawnSparkles(tr->position());
  });
}

Prefab MakeLevel(const LevelDef& def) {
  // Captured by value, since LevelTemplates passes a temporary; the copy also keeps the shared
  // settings alive.
  return Prefab{"Level_" + std::to_string(def.info._index), [def](GameObject& root) {
                  auto* level = root.AddComponent<Level>();
                  level->_index = def.info._index;
                  level->_spoolMaterialId = def.info._materialId;
                  level->_levelProgressSettings = def.progress;
                  level->_resultStarsSettings = def.stars;
                  GameObject* form = GameObject::Create("LevelForm", root.transform());
                  auto* f = form->AddComponent<LevelForm>();
                  level->_levelForm = f->SelfRef(f);
                  BuildKey(root, def);
                }};
}

}  // namespace

std::vector<Prefab> LevelTemplates() {
  std::vector<Prefab> out;
  std::optional<LevelCatalogue> catalogue = LevelCatalogue::LoadPackaged();
  // An empty list is the caller's only sign of a failed load; the reason is already in the log.
  if (!catalogue) return out;
  for (const LevelTemplateInfo& info : catalogue->_levels) {
    auto stars = std::make_shared<ResultStarsSettings>();
    for (float factor : info._starFactors) stars->_starInfos.push_back({{}, factor});
    out.push_back(MakeLevel({info, std::make_shared<const LevelProgressSettings>(info._progressSettings), stars}));
  }
  return out;
}

}  // namespace sw
