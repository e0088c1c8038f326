/*
 * Assembles the decoration stage under a given parent and hands it what it works with: the coil,
 * the camera, limits from the tuning data and a particle prefab. The prefab holds a lambda that
 * sets up the burst on whatever root object it is given. The caller gets a pointer to the stage
 * component on the new object.
 */
#include "content/stages/decoration_stage_builder.h"

#include "coil/coil.h"
#include "content/primitives.h"
#include "content/stages/decoration_tuning.h"
#include "content/tuning/tuning.h"
#include "core/utils/frame.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"
#include "stages/gameplay_stage_decoration.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace DecorationStageContent {

Prefab SnapEffect() {
  return Prefab{"DecorationSnap", [](GameObject& root) {
                  root.SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
                  auto* ps = root.AddComponent<ParticleSystem>();
                  ps->sharedMaterial = SoftDotParticleMaterial();
                  ps->startColor = Color::Hex(0xFFC233);
                  ps->burstCount = 18;
                  ps->startLifetime = 0.45f;
                  ps->startSpeedMin = 0.5f;
                  ps->startSpeedMax = 1.4f;
                  ps->startSizeMin = 0.035f;
                  ps->startSizeMax = 0.08f;
                  ps->gravity = {0, -1.5f, 0};
                  // Longer than the 0.45 particle lifetime, so particles from the opening burst
                  // run their course before this timer ends.
                  root.AddComponent<ParticleSystemAutodestroyer>()->_timer = 0.8f;
                }};
}

}  // namespace DecorationStageContent

GameplayStageDecoration* AttachDecorationStage(Transform* stages, Coil& coil, Camera& camera) {
  const DecorationTuning& tuning = Tuning::Get<DecorationTuning>();
  GameObject* stageObj = GameObject::Create("StageDecoration", stages);
  auto* stage = stageObj->AddComponent<GameplayStageDecoration>();
  // Coil and camera are taken by reference, so both must exist before the stage is attached.
  stage->_coil = coil.SelfRef(&coil);
  stage->_gameCamera = camera.SelfRef(&camera);
  stage->_helpRadius = tuning.helpRadius;
  stage->_remoteGroupName = tuning.groupName;
  stage->_keepInView = tuning.keepInView;
  stage->_effectTemplate = DecorationStageContent::SnapEffect();
  return stage;
}

}  // namespace sw
